// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play state's music. Each room asks for a track (its "music" property,
// or its zone's track): a looping track crossfades in when the room's track
// differs from the one playing and plays on through rooms that ask for the
// same. The end music "music" keeps its own rule: it plays once, and never
// restarts while it is still due to be playing. The play state sets the
// loudness every frame (the drift-out fade) and ducks it under messages.
#pragma once

#include "engine/core/types.h"

class Music_Player {
public:
    static constexpr float crossfade_seconds = 1.5f;
    static constexpr float duck_gain = 0.398f;  // -8 dB
    static constexpr float duck_seconds = 0.25f;

    Music_Player();
    // Plays the end music from the start at gain 1 unless it is still playing.
    void start();
    // The track a room asks for: "music" goes through start(); another
    // crossfades in unless it is already the one; empty fades a looping
    // track out. The end music plays on to its end through rooms with no
    // music and rooms whose track is only their zone's (zone_default).
    void enter(const Varno::String& track, bool zone_default = false);
    // Counts the restart countdown down and moves the duck.
    void tick(float seconds);
    void set_gain(float gain);
    // Under a terminal's message the music sinks by 8 dB.
    void set_ducked(bool ducked_) { ducked = ducked_; }

    float get_countdown() const { return countdown; }
    float get_duration() const { return duration; }
    const Varno::String& get_track() const { return track; }
    float get_duck() const { return duck; }

private:
    void apply_gain();

    float countdown = 0;
    float duration = 0;
    Varno::String track;  // the track playing or last started
    float gain = 1;
    float duck = 1;
    bool ducked = false;
    bool owns = false;  // it has started or stopped the music
};
