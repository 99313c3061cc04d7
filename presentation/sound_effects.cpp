// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/sound_effects.h"

#include "engine/audio/sound.h"

void play_theme(const Varno::String& name, float fade_seconds) { Varno::play_music(name, true, fade_seconds); }

void play_game_sound(int number) { play_sound_named(sound_name(number)); }

void play_sound_named(const Varno::String& name) {
    // An empty name returns before the engine is asked for a sound, so play_game_sound can pass on
    // what sound_name gives without checking it.
    if (name.empty()) return;
    Varno::play_sound(name, 1.0f, 1.0f, Varno::Point3f(0, 0, 0), Varno::Vector3f(0, 0, 0));
}
