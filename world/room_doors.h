// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The doors of rooms as their files hold them, for the room editor: which
// rooms exist, which doors each has, and whether a door's link leads to a
// door that leads back.
#pragma once

#include <vector>

#include "engine/core/types.h"

class Room;

// One door's names, as its room file (or the live room) gives them.
struct Door_Names {
    Varno::String door_name, target_room, target_door;
    bool operator==(const Door_Names& o) const {
        return door_name == o.door_name && target_room == o.target_room && target_door == o.target_door;
    }
    bool operator!=(const Door_Names& o) const { return !(*this == o); }
};

// Rooms with a file, edited or shipped: sorted, each once, the template left out.
std::vector<Varno::String> existing_room_names();
bool room_file_exists(const Varno::String& room_name);
// The doors of a room's file, in file order (the later of two values of a key
// wins, as the reader has it); none when there is no readable file.
std::vector<Door_Names> doors_in_room_file(const Varno::String& room_name);
// The doors of a loaded room, with the values it holds now.
std::vector<Door_Names> doors_in_room(const Room& room);

enum class Link_State { no_target, no_room, no_door, one_way, both_ways };

struct Link_Check {
    Link_State state = Link_State::no_target;
    // The door it leads to, once found.
    Door_Names far_door;
};

// Checks the link of `door`, one of `own_doors` of the room `room_name`:
// the far door is found as a player arriving would find it (by name, or the
// first door for an empty name), and the link holds both ways when that door
// leads back to this room and to this door.
Link_Check check_door_link(const Varno::String& room_name, const std::vector<Door_Names>& own_doors,
                           const Door_Names& door);
// A short line for the overlay: "in -> room_01/out: linked both ways".
Varno::String describe_link(const Door_Names& door, const Link_Check& check);
