// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's numbered sounds and the names they are played by, and its small
// shared random generator. Naming a sound picks its variant there and then,
// so the generator runs in the same order however late the sound is played:
// the room only names the sounds of a step (world/step_events.h) and the
// play state has them played after it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/types.h"

namespace Sound {
enum : int {
    jump = 0,
    boom = 1,
    talk = 2,
    trigger_up = 3,
    trigger_down = 4,
    land = 5,
    disk = 6,
    gate_open = 7,
    gate_close = 8,
    rocket = 9,
    chord = 10,
    music = 11,
    opening = 12,
    // Added sounds. Those with variants pick them with a generator of their
    // own, so hearing them never changes what game_random gives the game.
    step_metal = 13,
    step_carpet = 14,
    step_grating = 15,
    step_soil = 16,
    ladder = 17,
    crawler = 18,
    cannon = 19,
    disk_gate_open = 20,
    disk_gate_close = 21,
    laserdisk_gate_open = 22,
    laserdisk_gate_close = 23,
    door = 24,
    respawn = 25,
    message_open = 26,
    message_close = 27,
    menu_move = 28,
    menu_select = 29,
    menu_back = 30
};
}

// The name the numbered sound is played by, its variant picked ("jump2");
// empty for a number that names no sound.
Varno::String sound_name(int number);

// The footstep of a station zone's floor: metal in the hub and on the hull
// (and in a room with no zone), carpet in the crew ring, grating in
// engineering, soil in the garden.
int footstep_sound(const Varno::String& zone);

// The music resource a zone plays ("music_crew" for "crew"); empty for none
// or for a zone that has no track.
Varno::String zone_music(const Varno::String& zone);

// Every music track the game streams: the zones', the title's and the ending's.
std::vector<Varno::String> game_music_names();

// Every name sound_name can give ("jump1" to "jump3", "chord1" to
// "chord27", "opening").
std::vector<Varno::String> game_sound_names();

// Next value, 0 to 32767, of the generator shared by sounds, sparks, walkers
// and the play state.
int game_random();

// Reseeds the shared generator, so a headless run or a test is repeatable.
// It reseeds the added sounds' own generator too.
void seed_game_random(std::uint32_t seed);
