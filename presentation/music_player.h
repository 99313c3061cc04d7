// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one long music track. It plays only when the play state starts it and
// never restarts while it is still due to be playing; the play state sets its
// loudness every frame.
#pragma once

#include "engine/sound.h"

class Music_Player {
public:
    Music_Player();
    // Plays from the start at gain 1 unless the track is still playing.
    void start();
    // Counts the restart countdown down.
    void tick(float seconds);
    void set_gain(float gain);

    float get_countdown() const { return countdown; }
    float get_duration() const { return duration; }

private:
    float countdown = 0;
    Varno::Sound_Source source;
    float duration = 0;
};
