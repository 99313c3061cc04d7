// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room checker, built into the game so that it judges rooms with the
// game's own reader, entities and font metrics:
//
//   pelmora --check-rooms [DIR] [--reach]
//
// DIR defaults to the rooms the game would load. Every file must read
// without a warning; every door must sit on the left or right edge and lead
// to a door that leads back, and a player arriving by it must not stand in a
// solid cell; "room_start" must have the door "in"; every
// room must be reachable through doors from it; no disk gate may ask for
// more disks than the station holds; every terminal and character text must
// fit the message panel as drawn. One `FILE: problem` line per problem; exit
// 1 when there is any, 0 otherwise, 2 for a bad command line. With --reach
// the rooms are also played out on the real physics (game/reach.h).
#pragma once

#include <vector>

#include "engine/ui/text_box.h"
#include "engine/core/types.h"
#include "game/station.h"

class Room;

// Reads every room file of `dir` (empty: the rooms the game would load) with
// the game's reader and runs the checks above except reachability on the
// physics. `station` receives the rooms. A station's pack.xml may name
// another start than the game's own.
std::vector<Room_Problem> check_rooms(const Varno::String& dir, Station& station,
                                      const Varno::String& start_room = first_room_name,
                                      const Varno::String& start_door = first_door_name);

// What is wrong with showing `text` in `box` (a room's message box): lines
// that run past its bottom, words wider than it, a word left alone on the
// last line of a wrapped paragraph. Empty when it fits. Placeholders are
// measured as `pieces` draws them (key caps, pad buttons), if given.
std::vector<Varno::String> message_fit_problems(const Varno::Text_Box& box, const Varno::String& text,
                                                const Varno::Text_Box::Piece_Source& pieces = nullptr);

int run_check_rooms(int argc, char** argv);
