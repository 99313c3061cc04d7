// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/sdl_mixer_audio.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/mixer_library.h"
#include "engine/audio/ogg_info.h"
#include "engine/core/settings.h"
#include "engine/audio/sound.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// The device's format when the sound files do not say theirs; otherwise it
// opens at theirs, so no sound is converted as it loads.
constexpr int default_mix_frequency = 44100;
constexpr int default_mix_channels = 2;
// Samples mixed at a time at the default rate (about 23 ms); other rates
// keep about the same time.
constexpr int mix_chunk_samples = 1024;

int chunk_samples_for(int frequency) {
    int samples = 128;
    while (samples * default_mix_frequency < mix_chunk_samples * frequency) samples *= 2;
    return samples;
}

// The device that is open, if any. The mixer's thread must stop before the
// process tears down what it mixes from; a program that just returns from
// main would otherwise race it.
Sdl_Mixer_Audio*& open_mixer() {
    static Sdl_Mixer_Audio* m = nullptr;
    return m;
}

void close_device_at_exit() {
    if (Sdl_Mixer_Audio* m = open_mixer()) m->close_device();
}

// Only called with a device open or a chunk loaded, so the library is there.
const Mixer_Library& mix() { return *mixer_library(); }

void mix_music(void* stream, Uint8* out, int bytes) { static_cast<Music_Stream*>(stream)->mix(out, bytes); }

int to_volume(float gain) { return static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

float bytes_per_second(int frequency, Uint16 format, int channels) {
    return float(frequency) * float(channels) * float((format & 0xFF) / 8);
}

}  // namespace

Sdl_Mixer_Audio::~Sdl_Mixer_Audio() {
    if (open) close_device();
}

bool Sdl_Mixer_Audio::open_device() {
    if (tried) return open;
    tried = true;
    if (!may_open_device()) return false;
    // SDL_mixer is one per process: a device another engine left open goes.
    if (open_mixer() && open_mixer() != this) open_mixer()->close_device();
    if (!mixer_library()) {
        warn_once(String("no sound (") + mixer_library_problem() + "); playing silently");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            warn_once(String("no sound device (") + SDL_GetError() + "); playing silently");
            return false;
        }
        we_started_audio = true;
    }
    const Sound_File_Format file =
        sound_file_format(format_file).value_or(Sound_File_Format{default_mix_frequency, default_mix_channels});
    if (mix().OpenAudio(file.frequency, AUDIO_S16SYS, file.channels, chunk_samples_for(file.frequency)) != 0) {
        warn_once(String("no sound device (") + SDL_GetError() + "); playing silently");
        if (we_started_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        we_started_audio = false;
        return false;
    }
    mix().QuerySpec(&frequency, &format, &channels);
    mix().AllocateChannels(total_channels);
    mix().ReserveChannels(source_channels);
    gains.fill(1);
    owners.fill(nullptr);
    stream.set_format(frequency, channels);
    stream.set_gain(music_gain * volume(true));
    // The stream writes 16-bit samples, the format asked for; a device that
    // took another plays its effects but no music.
    if (format == AUDIO_S16SYS)
        mix().HookMusic(&mix_music, &stream);
    else
        warn_once("the sound device would not take 16-bit samples; playing no music");
    open = true;
    open_mixer() = this;
    static const bool registered = std::atexit(close_device_at_exit) == 0;
    (void)registered;
    return true;
}

void Sdl_Mixer_Audio::close_device() {
    if (open) {
        mix().HookMusic(nullptr, nullptr);
        stream.stop(0);
        mix().HaltChannel(-1);
        mix().CloseAudio();
        if (we_started_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (open_mixer() == this) open_mixer() = nullptr;
    we_started_audio = false;
    open = false;
    tried = false;
    owners.fill(nullptr);
}

bool Sdl_Mixer_Audio::load(const String& path, void*& sound, float& seconds) {
    sound = nullptr;
    seconds = 0;
    if (!tried) format_file = path;
    if (open_device()) {
        Mix_Chunk* chunk = mix().LoadWAV(path.c_str());
        if (!chunk) return false;
        sound = chunk;
        const float rate = bytes_per_second(frequency, format, channels);
        seconds = rate > 0 ? float(chunk->alen) / rate : 0;
        return true;
    }
    // No device: the length still matters (the music's countdown).
    if (Ogg_Info ogg; read_ogg_info(path, ogg)) {
        seconds = ogg.seconds;
        return true;
    }
    SDL_AudioSpec wav_format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav_format, &data, &length)) return false;
    const float rate = bytes_per_second(wav_format.freq, wav_format.format, wav_format.channels);
    seconds = rate > 0 ? float(length) / rate : 0;
    SDL_FreeWAV(data);
    return true;
}

void Sdl_Mixer_Audio::free(void* sound) {
    if (sound) mix().FreeChunk(static_cast<Mix_Chunk*>(sound));
}

void Sdl_Mixer_Audio::halt_all() {
    if (open) mix().HaltChannel(-1);
}

float Sdl_Mixer_Audio::volume(bool music_) {
    if (!volumes_known) {
        volumes_known = true;
        const Settings s = load_settings();
        effects = float(s.effects_volume) / 100;
        music = float(s.music_volume) / 100;
    }
    return music_ ? music : effects;
}

void Sdl_Mixer_Audio::set_channel_gain(int channel, float gain) {
    if (!open || channel < 0 || channel >= total_channels) return;
    gains[std::size_t(channel)] = gain;
    mix().Volume(channel, to_volume(gain * channel_volume(channel)));
}

void Sdl_Mixer_Audio::play_effect(void* sound, float gain) {
    if (!sound || volume(false) <= 0 || !open_device()) return;
    // With every effect channel busy the new sound is dropped, never another.
    const int ch = mix().PlayChannel(-1, static_cast<Mix_Chunk*>(sound), 0);
    if (ch >= 0) set_channel_gain(ch, gain);
}

int Sdl_Mixer_Audio::play_source(const void* owner, void* sound, float gain) {
    if (!sound || !open_device()) return -1;
    for (int ch = 0; ch < source_channels; ++ch) {
        if (owners[std::size_t(ch)] && mix().Playing(ch)) continue;
        owners[std::size_t(ch)] = owner;
        // Muted sources still run, so sound comes back mid-track.
        set_channel_gain(ch, gain);
        if (mix().PlayChannel(ch, static_cast<Mix_Chunk*>(sound), 0) < 0) {
            owners[std::size_t(ch)] = nullptr;
            return -1;
        }
        return ch;
    }
    return -1;
}

void Sdl_Mixer_Audio::stop_source(const void* owner, int channel) {
    if (channel < 0 || channel >= source_channels) return;
    if (open && owners[std::size_t(channel)] == owner) {
        mix().HaltChannel(channel);
        owners[std::size_t(channel)] = nullptr;
    }
}

bool Sdl_Mixer_Audio::source_playing(const void* owner, int channel) const {
    return channel >= 0 && channel < source_channels && open && owners[std::size_t(channel)] == owner &&
           mix().Playing(channel);
}

bool Sdl_Mixer_Audio::play_music(const String& path, bool loop, float fade_seconds) {
    if (!open_device()) return false;
    return stream.play(path, loop, fade_seconds);
}

void Sdl_Mixer_Audio::set_music_gain(float gain) {
    music_gain = std::clamp(gain, 0.0f, 1.0f);
    stream.set_gain(music_gain * volume(true));
}

void Sdl_Mixer_Audio::set_volumes(float effects_, float music_) {
    volumes_known = true;
    effects = std::clamp(effects_, 0.0f, 1.0f);
    music = std::clamp(music_, 0.0f, 1.0f);
    stream.set_gain(music_gain * music);
    if (!open) return;
    for (int ch = 0; ch < total_channels; ++ch)
        mix().Volume(ch, to_volume(gains[std::size_t(ch)] * channel_volume(ch)));
}

}  // namespace Varno
