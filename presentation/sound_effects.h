// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's numbered sounds and its small shared random generator.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace Sound {
enum : int {
    jump = 0, boom = 1, talk = 2, trigger_up = 3, trigger_down = 4, land = 5, disk = 6,
    gate_open = 7, gate_close = 8, rocket = 9, chord = 10, music = 11, opening = 12
};
}

// Plays the numbered sound once, picking a variant where the sound has several.
void play_game_sound(int number);

// Every name play_game_sound can ask the sound database for, variants
// included ("jump1" to "jump3", "chord1" to "chord27", "opening").
std::vector<Varno::String> game_sound_names();

// Next value, 0 to 32767, of the generator shared by sounds, sparks, walkers
// and the play state.
int game_random();

// Reseeds the shared generator, so a headless run or a test is repeatable.
void seed_game_random(std::uint32_t seed);
