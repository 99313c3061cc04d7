// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What sound.h asks of the platform: a device, sounds loaded from files, a
// channel for an effect or a source. Two implementations: SDL_mixer
// (sdl_mixer_audio.h) and one that also records what was played
// (recording_audio.h). Loaded sounds are opaque handles.
#pragma once

#include "engine/core/types.h"

namespace Varno {

class Audio_Backend {
public:
    virtual ~Audio_Backend() = default;

    // Opens the device at the first need; false (then at every call) when
    // there is none: everything plays silently.
    virtual bool open_device() = 0;
    virtual bool device_open() const = 0;
    // Closes it; the next need opens it again.
    virtual void close_device() = 0;

    // Reads a sound file. With a device `sound` is what plays; without, it
    // stays null and only the length is read. False when unreadable.
    virtual bool load(const String& path, void*& sound, float& seconds) = 0;
    virtual void free(void* sound) = 0;
    virtual void halt_all() = 0;

    // A one-shot effect on a free channel; dropped when every one is busy.
    virtual void play_effect(void* sound, float gain) = 0;
    // On a channel of its own for `owner` (a Sound_Source); the channel, or
    // -1 when none is free.
    virtual int play_source(const void* owner, void* sound, float gain) = 0;
    virtual void stop_source(const void* owner, int channel) = 0;
    virtual bool source_playing(const void* owner, int channel) const = 0;
    virtual void set_source_gain(int channel, float gain) = 0;

    // Effects and music volumes, 0 to 1, scaling every gain.
    virtual void set_volumes(float effects, float music) = 0;
    virtual float volume(bool music) = 0;

    // The music stream: a track read from its file as it plays, crossfading
    // over fade_seconds from the one before. False when it cannot play
    // (no device, or an unreadable file).
    virtual bool play_music(const String& path, bool loop, float fade_seconds) = 0;
    virtual void stop_music(float fade_seconds) = 0;
    // 0 to 1, under the music volume.
    virtual void set_music_gain(float gain) = 0;
    virtual bool music_playing() const = 0;

    // Every play_sound and Sound_Source::play comes here first, heard or
    // not: `found` is false for a name the database does not have.
    virtual void played(const String& name, float gain, bool from_source, bool found) = 0;
};

}  // namespace Varno
