// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the player can reach in each room, found by playing the room on the
// game's own physics and collision (headless): from every arrival door,
// standing and running jumps from every half cell of every floor, walking
// off ledges, climbing ladders and jumping off them along sixteen aims or
// stepping off, with the room's spin lever on and off, its gate levers
// pulled or not, its disk and laserdisks taken or not. Then it follows the
// way round the station from "room_start", counting the disks taken on the
// way, each disk gate open only at exactly its number, to the drift out of
// the room that ends the game (its "ends_game" property).
//
// Each try starts a fresh copy of the room, so crawlers, characters and
// cannons start where the file puts them every time: what a try meets is
// what a player meets that soon after the room is entered that way.
#pragma once

#include <set>

#include "game/station.h"

struct Reach_Result {
    std::set<Varno::String> doors;            // doors the player can leave by
    std::set<Varno::String> doors_with_disk;  // ... after taking the room's disk
    bool disk = false;                        // the room's disk can be taken
    bool lever = false, gate_lever = false;   // a lever, a gate lever can be reached
    bool out = false;                         // the player can drift out of the room
    std::set<int> laserdisks;                 // which laserdisks (in list order) can be taken
    long tries = 0, steps = 0;                // the work done
    bool cut_short = false;                   // the search met its bound on standing places
};

// Explores the room from its door `door`, with `disks_before` disks taken
// elsewhere, and the room's own disk already taken when `disk_taken`.
Reach_Result explore_room(const Station_Room& room, const Varno::String& door, int disks_before, bool disk_taken);

struct Reach_Report {
    Varno::String text;  // what each room lets the player reach, and the way round
    std::vector<Room_Problem> problems;
};

Reach_Report check_reach(const Station& station);
