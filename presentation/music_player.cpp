// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/music_player.h"

Music_Player::Music_Player() {
    source.set_buffer(Varno::get_Sounds()["music"]);
    duration = Varno::get_Sounds()["music"].get_duration();
}

void Music_Player::start() {
    if (countdown > 0) return;
    source.set_gain(1.0f);
    source.play();
    countdown = duration;
}

void Music_Player::tick(float seconds) {
    if (countdown > 0) countdown -= seconds;
}

void Music_Player::set_gain(float gain) { source.set_gain(gain); }
