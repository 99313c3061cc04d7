/*
 * Plays named sound effects and music sources through SDL_mixer, and still works out lengths when
 * no device can be opened. A name leads through the entries read from sounds.txt to a path, and
 * from there to a cached buffer whose chunk is loaded on lookup. Effects and sources both fetch
 * their buffer this way before they take a mixer channel. One shared Mixer holds the device's
 * state, the channel gains and owners, the volumes and the headless log. The device is opened on
 * first need, and chunks are freed before it is closed by close_sound_device.
 */
#include "engine/sound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <set>

#include "engine/backend.h"
#include "engine/resources.h"
#include "engine/settings.h"

namespace Varno {
namespace {

constexpr int mix_frequency = 44100;
constexpr int mix_channels_out = 2;
constexpr int mix_chunk_bytes = 1024;
// Effects share the unreserved channels; sources (the music) take reserved
// ones, so no burst of effects can cut them.
constexpr int total_channels = 32;
// Channels 0 to 3 are reserved, so a request for any free channel picks from the other 28, 4 to
// 31.
constexpr int source_channels = 4;
// Bound on the headless log: once it holds 10000 entries, record drops the oldest 5000 before
// adding one.
constexpr std::size_t max_played_kept = 10000;

struct Mixer {
    // Set with open false, it means that opening failed or was refused, and ensure_device does not
    // try again until close_sound_device clears it.
    bool tried = false;
    bool open = false;
    bool we_started_audio = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Each channel's own gain before the volume is applied, so set_volumes can work out the
    // loudness again.
    std::array<float, total_channels> gains{};
    // The source that last took each reserved channel; the pointers are only compared, not
    // followed.
    std::array<const Sound_Source*, source_channels> owners{};
    std::vector<Played_Sound> played;
    // False until the volumes come from the settings or from set_volumes, whichever is first.
    bool volumes_known = false;
    float effects = 1;  // volumes, 0 to 1
    float music = 1;
};

// Never destroyed: buffers and sources may outlive any static order.
Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}

// Headless runs play through a device only when a driver is named (dummy or
// disk in the tests), so a simulation never makes noise.
bool may_open_device() {
    if (!Backend::headless()) return true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // A variable that is set but empty counts as no driver.
    return driver && *driver;
}

// The mixer's thread must stop before the process tears down what it mixes
// from; a program that just returns from main would otherwise race it.
void close_device_at_exit() {
    Mixer& m = mixer();
    // tried stays set after this handler has run, so a late sound cannot open the device again
    // during exit.
    if (!m.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    if (m.we_started_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.we_started_audio = false;
    m.open = false;
}

bool ensure_device() {
    Mixer& m = mixer();
    if (m.tried) return m.open;
    // Set before anything can fail, so a missing device costs one attempt and not one for each
    // sound.
    m.tried = true;
    if (!may_open_device()) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Backend::warn_once(String("no sound device (") + SDL_GetError() + "); playing silently");
            return false;
        }
        m.we_started_audio = true;
    }
    if (Mix_OpenAudio(mix_frequency, AUDIO_S16SYS, mix_channels_out, mix_chunk_bytes) != 0) {
        Backend::warn_once(String("no sound device (") + Mix_GetError() + "); playing silently");
        // The audio subsystem is shut down only if it was started here; the host program may be
        // using it otherwise.
        if (m.we_started_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m.we_started_audio = false;
        return false;
    }
    // The device may run at another rate or format than the one asked for, and lengths must be
    // worked out from the real one.
    Mix_QuerySpec(&m.frequency, &m.format, &m.channels);
    Mix_AllocateChannels(total_channels);
    Mix_ReserveChannels(source_channels);
    m.gains.fill(1);
    m.owners.fill(nullptr);
    m.open = true;
    // The static's initialiser runs once, so reopening the device does not register the handler
    // again.
    static const bool registered = std::atexit(close_device_at_exit) == 0;
    (void)registered;
    return true;
}

// The volume of a channel's kind: sources (the music) or effects.
float volume_for(bool source) {
    Mixer& m = mixer();
    // Reads the settings on the first call only; the percentages there become fractions, 70
    // turning into 0.7.
    if (!m.volumes_known) {
        m.volumes_known = true;
        const Settings s = load_settings();
        m.effects = float(s.effects_volume) / 100;
        m.music = float(s.music_volume) / 100;
    }
    return source ? m.music : m.effects;
}

float channel_volume(int channel) { return volume_for(channel < source_channels); }

int to_volume(float gain) { return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

void set_channel_gain(int channel, float gain) {
    Mixer& m = mixer();
    if (!m.open || channel < 0 || channel >= total_channels) return;
    // Stores the gain without the volume; storing the product would apply the volume twice at the
    // next set_volumes.
    m.gains[std::size_t(channel)] = gain;
    Mix_Volume(channel, to_volume(gain * channel_volume(channel)));
}

void record(const String& name, float gain, bool from_source, bool found) {
    if (!Backend::headless()) return;
    std::vector<Played_Sound>& played = mixer().played;
    if (played.size() >= max_played_kept) played.erase(played.begin(), played.begin() + played.size() / 2);
    // Logs the gain as heard, so a sound at gain 0.5 under a volume of 0.5 is kept as 0.25.
    played.push_back({name, gain * volume_for(from_source), from_source, found});
}

// The low byte of an SDL audio format is its bits per sample: 44100 Hz, stereo, 16 bits gives
// 44100 * 2 * 2 = 176400.
float bytes_per_second(int frequency, Uint16 format, int channels) {
    return float(frequency) * float(channels) * float((format & 0xFF) / 8);
}

}  // namespace

void Sounds::ensure_listed() {
    if (listed) return;
    listed = true;
    for (const auto& w : read_asset_list("sounds.txt")) {
        if (w.size() < 2) {
            Backend::warn_once("sounds.txt: an entry needs a name and a file");
            continue;
        }
        entries[w[0]] = asset_path(w[1]);
    }
}

void Sounds::load(Sound_Buffer& buffer) {
    if (buffer.loaded) return;
    ensure_listed();
    // Marked before the attempt, so a sound that fails is not tried again at each lookup, only
    // after an unload or a new entry.
    buffer.loaded = true;
    buffer.chunk = nullptr;
    buffer.silent_ok = false;
    buffer.seconds = 0;
    const auto entry = entries.find(buffer.name);
    if (entry == entries.end()) {
        Backend::warn_once("sound not listed: " + buffer.name);
    } else if (ensure_device()) {
        Mix_Chunk* chunk = Mix_LoadWAV(entry->second.c_str());
        if (!chunk) {
            Backend::warn_once("cannot load sound " + buffer.name + " from " + entry->second);
        } else {
            const Mixer& m = mixer();
            buffer.chunk = chunk;
            const float rate = bytes_per_second(m.frequency, m.format, m.channels);
            // alen counts bytes already converted to the device's format: 352800 bytes at 176400 a
            // second last 2 seconds.
            buffer.seconds = rate > 0 ? float(chunk->alen) / rate : 0;
        }
    } else {
        // No device: the length still matters (the music's countdown).
        SDL_AudioSpec wav_format;
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(entry->second.c_str(), &wav_format, &data, &length)) {
            const float rate = bytes_per_second(wav_format.freq, wav_format.format, wav_format.channels);
            buffer.seconds = rate > 0 ? float(length) / rate : 0;
            // Tells a readable file without a device from a failed load, since both leave chunk
            // null.
            buffer.silent_ok = true;
            SDL_FreeWAV(data);
        } else {
            Backend::warn_once("cannot load sound " + buffer.name + " from " + entry->second);
        }
    }
}

Sound_Buffer& Sounds::operator[](const String& name) {
    // Each buffer is allocated on its own and stays in the map through unload, so references and
    // pointers to it remain good.
    std::unique_ptr<Sound_Buffer>& slot = buffers[name];
    if (!slot) {
        slot = std::make_unique<Sound_Buffer>();
        slot->name = name;
    }
    load(*slot);
    return *slot;
}

void Sounds::set_entry(const String& name, const String& path) {
    // The list has to be read first, or a later reading could overwrite the entry set here.
    ensure_listed();
    entries[name] = path;
    if (auto it = buffers.find(name); it != buffers.end() && it->second->loaded) {
        if (it->second->chunk) {
            // The chunk may be sounding on any channel, so all of them stop before it is freed.
            Mix_HaltChannel(-1);
            Mix_FreeChunk(static_cast<Mix_Chunk*>(it->second->chunk));
        }
        it->second->chunk = nullptr;
        // The next lookup by name loads the new path into the same buffer object.
        it->second->loaded = false;
    }
}

void Sounds::unload() {
    if (mixer().open) Mix_HaltChannel(-1);
    for (auto& [name, buffer] : buffers) {
        if (buffer->chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(buffer->chunk));
        buffer->chunk = nullptr;
        buffer->loaded = false;
    }
}

void Sounds::reload() {
    unload();
    entries.clear();
    // The next lookup reads the list again; entries given through set_entry are gone by then.
    listed = false;
}

Sounds& get_Sounds() {
    static Sounds sounds;
    return sounds;
}

// Clears the owner entry, which would otherwise keep the address of a destroyed source.
Sound_Source::~Sound_Source() { stop(); }

void Sound_Source::set_gain(float gain_) {
    gain = std::clamp(gain_, 0.0f, 1.0f);
    if (is_playing()) set_channel_gain(channel, gain);
}

// Takes the first free reserved channel; when all four are busy the source stays silent and
// channel stays -1.
void Sound_Source::play() {
    stop();
    if (buffer) get_Sounds()[buffer->get_name()];  // loads it again after a device change
    const String name = buffer ? buffer->get_name() : String();
    // Logged before the device checks, so a run without sound still shows what was asked for.
    record(name, gain, true, buffer && !buffer->empty());
    if (!buffer || !buffer->chunk || !ensure_device()) return;
    Mixer& m = mixer();
    for (int ch = 0; ch < source_channels; ++ch) {
        // A channel whose sound has ended is free even if its old owner is still noted; that owner
        // then finds itself replaced.
        if (m.owners[std::size_t(ch)] && Mix_Playing(ch)) continue;
        m.owners[std::size_t(ch)] = this;
        channel = ch;
        // Muted sources still run, so sound comes back mid-track.
        set_channel_gain(ch, gain);
        if (Mix_PlayChannel(ch, static_cast<Mix_Chunk*>(buffer->chunk), 0) < 0) {
            m.owners[std::size_t(ch)] = nullptr;
            channel = -1;
        }
        return;
    }
}

void Sound_Source::stop() {
    Mixer& m = mixer();
    if (channel < 0) return;
    // Another source may have taken the channel since, and halting it then would cut that one's
    // sound.
    if (m.open && m.owners[std::size_t(channel)] == this) {
        Mix_HaltChannel(channel);
        m.owners[std::size_t(channel)] = nullptr;
    }
    channel = -1;
}

bool Sound_Source::is_playing() const {
    const Mixer& m = mixer();
    return channel >= 0 && m.open && m.owners[std::size_t(channel)] == this && Mix_Playing(channel);
}

// Only the name and the gain matter here; the other arguments are ignored. At an effects volume of
// 0 the sound is logged but takes no channel.
void play_sound(const String& name, float, float gain, const Point3f&, const Vector3f&) {
    Sound_Buffer& buffer = get_Sounds()[name];
    record(name, gain, false, !buffer.empty());
    if (!buffer.chunk || volume_for(false) <= 0 || !ensure_device()) return;
    // With every effect channel busy the new sound is dropped, never another.
    const int ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(buffer.chunk), 0);
    // The channel is known only once it plays, and until this call it has the volume its previous
    // sound left.
    if (ch >= 0) set_channel_gain(ch, gain);
}

void set_volumes(float effects, float music) {
    Mixer& m = mixer();
    // Keeps volume_for from replacing these values with the saved ones.
    m.volumes_known = true;
    m.effects = std::clamp(effects, 0.0f, 1.0f);
    m.music = std::clamp(music, 0.0f, 1.0f);
    if (!m.open) return;
    for (int ch = 0; ch < total_channels; ++ch)
        Mix_Volume(ch, to_volume(m.gains[std::size_t(ch)] * channel_volume(ch)));
}

float effects_volume() { return volume_for(false); }
float music_volume() { return volume_for(true); }

// Asking may itself open the device, if that has not been tried yet.
bool sound_device_open() { return ensure_device(); }

void close_sound_device() {
    Mixer& m = mixer();
    if (m.open) {
        // Must come while the mixer is open: it halts the channels and frees their chunks, and
        // marks the buffers for loading again.
        get_Sounds().unload();
        Mix_CloseAudio();
        if (m.we_started_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m.we_started_audio = false;
    m.open = false;
    // Lets the next use open a device afresh.
    m.tried = false;
    // A source from before still holds its channel number, but no longer counts as the owner on a
    // new device.
    m.owners.fill(nullptr);
}

const std::vector<Played_Sound>& played_sounds() { return mixer().played; }
void clear_played_sounds() { mixer().played.clear(); }

}  // namespace Varno
