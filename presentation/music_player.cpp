// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/music_player.h"

#include <algorithm>

#include "engine/audio/sound.h"

namespace {
const char* const end_music = "music";
}  // namespace

Music_Player::Music_Player() : duration(Varno::sound_seconds(end_music)) {}

void Music_Player::start() {
    if (countdown > 0 && track == end_music) return;
    gain = 1.0f;
    owns = true;
    // Out of silence it starts at once, as it always did; over a zone's track it crossfades.
    const float fade = track.empty() || track == end_music ? 0.0f : crossfade_seconds;
    track = end_music;
    Varno::play_music(end_music, false, fade);
    apply_gain();
    countdown = duration;
}

void Music_Player::enter(const Varno::String& wanted, bool zone_default) {
    if (wanted == end_music) {
        start();
        return;
    }
    owns = true;
    const bool end_music_on = track == end_music && countdown > 0;
    // A zone's track waits for the end music to finish; a room that names its
    // own music does not.
    if (end_music_on && zone_default) return;
    if (wanted.empty()) {
        // Today's rooms with no zone are quiet, but the end music plays on.
        if (!end_music_on && !track.empty()) Varno::stop_music(crossfade_seconds);
        if (!end_music_on) track.clear();
        return;
    }
    if (wanted == track) return;
    track = wanted;
    countdown = 0;
    Varno::play_music(wanted, true, crossfade_seconds);
    apply_gain();
}

void Music_Player::tick(float seconds) {
    if (countdown > 0) countdown -= seconds;
    const float target = ducked ? duck_gain : 1.0f;
    const float step = (1.0f - duck_gain) * seconds / duck_seconds;
    const float before = duck;
    duck = duck < target ? std::min(target, duck + step) : std::max(target, duck - step);
    if (duck != before) apply_gain();
}

void Music_Player::set_gain(float gain_) {
    gain = std::clamp(gain_, 0.0f, 1.0f);
    apply_gain();
}

void Music_Player::apply_gain() {
    // A player that never started a track leaves the music to whoever did.
    if (owns) Varno::set_music_gain(gain * duck);
}
