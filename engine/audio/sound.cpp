// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/sound.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "engine/core/asset_lists.h"
#include "engine/core/file_read.h"
#include "engine/audio/ogg_info.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// Looked up on every call rather than kept, so callers always reach the engine's current backend.
Audio_Backend& audio() { return get_Engine().audio_backend(); }

}  // namespace

// Reads sounds.txt at most once until reload() clears the flag, even when the list turns out
// empty. A later line with the same name replaces the earlier one, and words after the second are
// ignored.
void Sounds::ensure_listed() {
    if (listed) return;
    listed = true;
    for (const auto& w : read_asset_list("sounds.txt")) {
        if (w.size() < 2) {
            warn_once("sounds.txt: an entry needs a name and a file");
            continue;
        }
        entries[w[0]] = asset_path(w[1]);
    }
}

void Sounds::load(Sound_Buffer& buffer) {
    if (buffer.loaded) return;
    ensure_listed();
    // Set before the outcome is known, so a sound that fails is not tried again at each use;
    // unload() and set_entry() clear it.
    buffer.loaded = true;
    // A buffer measured while decoding waited holds a length and silent_ok from the headers. They
    // are reset so that a name no longer listed, or a file that fails its check, leaves an empty
    // buffer of length 0.
    buffer.measured_from.clear();
    buffer.chunk = nullptr;
    buffer.silent_ok = false;
    buffer.seconds = 0;
    const auto entry = entries.find(buffer.name);
    if (entry == entries.end()) {
        warn_once("sound not listed: " + buffer.name);
    } else if (const File_Read::Result file =
                   File_Read::check(entry->second, File_Read::max_asset_bytes, "a sound file");
               !file.ok()) {
        warn_once("sound " + buffer.name + ": " + entry->second + " " + file.problem + "; playing nothing");
    } else if (!audio().load(entry->second, buffer.chunk, buffer.seconds)) {
        warn_once("cannot load sound " + buffer.name + " from " + entry->second);
    } else {
        // Readable, but no device to play it on.
        buffer.silent_ok = buffer.chunk == nullptr;
    }
}

// While decoding waits, a buffer whose Ogg headers can be read is returned with its length only
// and loaded still false, so a later load() decodes it. In every other case load() runs here at
// once and gives the warnings.
Sound_Buffer& Sounds::operator[](const String& name) {
    std::unique_ptr<Sound_Buffer>& slot = buffers[name];
    if (!slot) {
        slot = std::make_unique<Sound_Buffer>();
        slot->name = name;
    }
    if (deferring && !slot->loaded) {
        ensure_listed();
        // The measured path is compared with the listed one, so a name that set_entry() points at
        // another file is measured again.
        const auto entry = entries.find(name);
        // Several parts of the first screen ask for the same sound.
        if (entry != entries.end() && !slot->measured_from.empty() && slot->measured_from == entry->second)
            return *slot;
        Ogg_Info ogg;
        if (entry != entries.end() && File_Read::check(entry->second, File_Read::max_asset_bytes).ok() &&
            read_ogg_info(entry->second, ogg)) {
            slot->seconds = ogg.seconds;
            slot->silent_ok = true;  // readable; decoded before it plays
            slot->measured_from = entry->second;
            return *slot;
        }
    }
    load(*slot);
    return *slot;
}

// The lookup may return a buffer that is only measured, hence the load() after it; for a loaded
// buffer that call returns at once.
Sound_Buffer& Sounds::decoded(const String& name) {
    Sound_Buffer& buffer = (*this)[name];
    load(buffer);
    return buffer;
}

String Sounds::path_of(const String& name) {
    ensure_listed();
    const auto entry = entries.find(name);
    return entry == entries.end() ? String() : entry->second;
}

// Ends the wait begun by defer_decoding(): music first, then the queued effects, then the other
// buffers handed out. A second call does nothing, as deferring is already false.
void Sounds::resume_decoding() {
    if (!deferring) return;
    deferring = false;
    if (waiting_music) {
        const Waiting_Music music = *waiting_music;
        waiting_music.reset();
        if (music.stop)
            audio().stop_music(0);
        else
            audio().play_music(music.path, music.loop, 0);
    }
    // What was played first, so it is not kept waiting by the rest.
    std::vector<Waiting_Effect> waiting;
    // The queue is emptied before anything plays, so each effect starts once.
    waiting.swap(waiting_effects);
    // A sound queued three times is decoded for the first entry only; the other two find it
    // loaded.
    for (const Waiting_Effect& effect : waiting) audio().play_effect(decoded(effect.name).chunk, effect.gain);
    for (auto& [name, buffer] : buffers) load(*buffer);
}

// The list is read first, since reading it later would overwrite this entry. A buffer not yet
// loaded needs nothing more, because load() looks the path up by name.
void Sounds::set_entry(const String& name, const String& path) {
    ensure_listed();
    entries[name] = path;
    if (auto it = buffers.find(name); it != buffers.end() && it->second->loaded) {
        if (it->second->chunk) {
            // Halting comes before the free, as a channel may still be playing from this chunk.
            audio().halt_all();
            audio().free(it->second->chunk);
        }
        it->second->chunk = nullptr;
        it->second->loaded = false;
    }
}

// Buffers stay in the map, so references and the pointers held by sources remain valid; with
// loaded cleared, the next use decodes them again.
void Sounds::unload() {
    audio().halt_all();
    for (auto& [name, buffer] : buffers) {
        audio().free(buffer->chunk);
        buffer->chunk = nullptr;
        buffer->loaded = false;
    }
}

// Entries made by set_entry() are dropped too; the next lookup reads sounds.txt afresh.
void Sounds::reload() {
    unload();
    entries.clear();
    listed = false;
}

Sounds& get_Sounds() { return get_Engine().sounds; }

// The backend knows a source by its address, so the channel is given back before that address goes
// away.
Sound_Source::~Sound_Source() { stop(); }

// A gain of 1.5 is kept as 1 and -0.2 as 0. With nothing playing, the value waits for the next
// play().
void Sound_Source::set_gain(float gain_) {
    gain = std::clamp(gain_, 0.0f, 1.0f);
    if (is_playing()) audio().set_source_gain(channel, gain);
}

void Sound_Source::play() {
    stop();
    if (buffer) get_Sounds().decoded(buffer->get_name());  // loads it again after a device change
    // Reported before the chunk is tested, so a missing sound, or one with no device to play on,
    // is still recorded.
    audio().played(buffer ? buffer->get_name() : String(), gain, true, buffer && !buffer->empty());
    // stop() has already set channel to -1, so returning here leaves the source holding no
    // channel.
    if (!buffer || !buffer->chunk) return;
    channel = audio().play_source(this, buffer->chunk, gain);
}

void Sound_Source::stop() {
    if (channel < 0) return;
    audio().stop_source(this, channel);
    channel = -1;
}

// The channel number stays set when a sound runs out by itself, so the backend has to be asked.
bool Sound_Source::is_playing() const { return audio().source_playing(this, channel); }

void play_sound(const String& name, float, float gain, const Point3f&, const Vector3f&) {
    Sounds& sounds = get_Sounds();
    if (sounds.deferring) {
        // Decoded after the first frame, which it would otherwise hold up.
        const Sound_Buffer& waiting = sounds[name];
        // The effect is reported now and not again by resume_decoding(), so one call gives one
        // record.
        audio().played(name, gain, false, !waiting.empty());
        sounds.waiting_effects.push_back({name, gain});
        return;
    }
    Sound_Buffer& buffer = sounds.decoded(name);
    audio().played(name, gain, false, !buffer.empty());
    audio().play_effect(buffer.chunk, gain);
}

void play_music(const String& name, bool loop, float fade_seconds) {
    Sounds& sounds = get_Sounds();
    const String path = sounds.path_of(name);
    const bool readable = !path.empty() && File_Read::check(path, File_Read::max_asset_bytes).ok();
    if (!readable)
        warn_once("music " + name + (path.empty() ? String(" is not listed") : " cannot be read from " + path));
    audio().played(name, 1, true, readable);
    if (sounds.deferring) {
        // Opening the device now would hold up the first frame.
        sounds.waiting_music = Sounds::Waiting_Music{path, loop, fade_seconds, !readable};
        return;
    }
    if (!readable) {
        audio().stop_music(fade_seconds);
        return;
    }
    // With no device open, a failure says nothing about the file, so there is no warning.
    if (!audio().play_music(path, loop, fade_seconds) && audio().device_open())
        warn_once("music " + name + ": " + path + " is no Ogg Vorbis file it can play");
}

void stop_music(float fade_seconds) {
    Sounds& sounds = get_Sounds();
    if (sounds.deferring) {
        // Replaces a track still waiting, which then never starts.
        sounds.waiting_music = Sounds::Waiting_Music{String(), false, 0, true};
        return;
    }
    audio().stop_music(fade_seconds);
}

void set_music_gain(float gain) { audio().set_music_gain(gain); }

bool music_playing() { return audio().music_playing(); }

float sound_seconds(const String& name) {
    const String path = get_Sounds().path_of(name);
    Ogg_Info ogg;
    if (path.empty() || !File_Read::check(path, File_Read::max_asset_bytes).ok() || !read_ogg_info(path, ogg)) return 0;
    return ogg.seconds;
}

void set_volumes(float effects, float music) { audio().set_volumes(effects, music); }

float effects_volume() { return audio().volume(false); }
float music_volume() { return audio().volume(true); }

// Asking can open the device, since this calls open_device() and not device_open().
bool sound_device_open() { return audio().open_device(); }

void close_sound_device() {
    // The chunks are freed while the device is still open, before the backend closes it.
    if (audio().device_open()) get_Sounds().unload();
    audio().close_device();
}

namespace {
// Null when the backend is of another kind; the two functions below then give an empty list or do
// nothing.
Recording_Audio* recording() { return dynamic_cast<Recording_Audio*>(&audio()); }
}  // namespace

const std::vector<Played_Sound>& played_sounds() {
    static const std::vector<Played_Sound> none;
    const Recording_Audio* r = recording();
    return r ? r->heard() : none;
}

void clear_played_sounds() {
    if (Recording_Audio* r = recording()) r->clear();
}

namespace {
// Rates a sound file may sensibly give.
constexpr int min_mix_frequency = 8000;
constexpr int max_mix_frequency = 192000;
}  // namespace

std::optional<Sound_File_Format> sound_file_format(const String& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<unsigned char, 4096> head{};
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // A file shorter than the buffer ends the read early, so the count tells how many bytes are
    // real.
    const std::size_t n = std::size_t(in.gcount());
    Ogg_Info info;
    if (!read_wav_head(head.data(), n, info) && !read_ogg_info(path, info)) return std::nullopt;
    Sound_File_Format format;
    format.channels = info.channels;
    format.frequency = info.rate;
    // Both limits are included: 8000 and 192000 pass, 7999 does not. Only mono and stereo are
    // accepted.
    if (format.frequency < min_mix_frequency || format.frequency > max_mix_frequency || format.channels < 1 ||
        format.channels > 2)
        return std::nullopt;
    return format;
}

}  // namespace Varno
