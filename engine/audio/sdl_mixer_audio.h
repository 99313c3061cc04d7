// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound on SDL_mixer: effects share the unreserved channels, sources (the
// music) take reserved ones, so no burst of effects can cut them.
#pragma once

#include <array>

#include "SDL.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/music_stream.h"

namespace Varno {

class Sdl_Mixer_Audio : public Audio_Backend {
public:
    static constexpr int total_channels = 32;
    static constexpr int source_channels = 4;

    ~Sdl_Mixer_Audio() override;

    bool open_device() override;
    bool device_open() const override { return open; }
    void close_device() override;
    bool load(const String& path, void*& sound, float& seconds) override;
    void free(void* sound) override;
    void halt_all() override;
    void play_effect(void* sound, float gain) override;
    int play_source(const void* owner, void* sound, float gain) override;
    void stop_source(const void* owner, int channel) override;
    bool source_playing(const void* owner, int channel) const override;
    void set_source_gain(int channel, float gain) override { set_channel_gain(channel, gain); }
    void set_volumes(float effects, float music) override;
    float volume(bool music) override;
    bool play_music(const String& path, bool loop, float fade_seconds) override;
    void stop_music(float fade_seconds) override { stream.stop(fade_seconds); }
    void set_music_gain(float gain) override;
    bool music_playing() const override { return open && stream.playing(); }
    void played(const String&, float, bool, bool) override {}

protected:
    // Whether a device may be opened at all.
    virtual bool may_open_device() const { return true; }

private:
    void set_channel_gain(int channel, float gain);
    float channel_volume(int channel) { return volume(channel < source_channels); }

    bool tried = false;
    String format_file;  // the first sound loaded: the device takes its format
    bool open = false;
    bool we_started_audio = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::array<float, total_channels> gains{};
    std::array<const void*, source_channels> owners{};
    bool volumes_known = false;
    float effects = 1;
    float music = 1;
    float music_gain = 1;
    Music_Stream stream;  // on the mixer's music hook while the device is open
};

}  // namespace Varno
