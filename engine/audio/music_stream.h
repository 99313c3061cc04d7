// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The music, read from its Ogg Vorbis file a little at a time as it plays
// instead of decoded whole: a zone's track is some 8 MB of samples, and a
// crossfade holds two. A new track fades in while the one before fades
// out; a looping track runs from its end straight on into its start.
//
// The mixer's thread calls mix(); everything else comes from the game's
// thread. Files are opened and closed outside the lock the mixer takes.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

class Music_Stream {
public:
    Music_Stream();
    ~Music_Stream();
    Music_Stream(const Music_Stream&) = delete;
    Music_Stream& operator=(const Music_Stream&) = delete;

    // The device's rate and channels (16-bit samples), which the tracks are
    // converted to as they play.
    void set_format(int rate, int channels);
    // Fades in the file over fade_seconds while whatever played fades out;
    // false (and the music fades out) when it cannot be read.
    bool play(const String& path, bool loop, float fade_seconds);
    void stop(float fade_seconds);
    // The overall gain, 0 to 1 (ducking, fading, the music volume); it
    // moves there within a few milliseconds so a change never clicks.
    void set_gain(float gain);
    // Whether a track is playing and not fading out.
    bool playing() const;

    // Mixer thread: fills `bytes` of signed 16-bit samples in the device's
    // format (a music hook has the whole buffer to itself).
    void mix(unsigned char* stream, int bytes);

    struct Voice;

private:
    void release_finished();

    mutable std::mutex lock;
    std::vector<std::unique_ptr<Voice>> voices;  // the last one is the current track
    int rate = 44100;
    int channels = 2;
    float gain = 1;
    float gain_now = 1;
};

}  // namespace Varno
