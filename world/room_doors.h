// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The doors of rooms as their files hold them, for the room editor: which
// rooms exist, which doors each has, and whether a door's link leads to a
// door that leads back.
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "world/arrival.h"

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
// wins, as the reader has it); none when there is no readable file. With
// `start_door`, also the room's "start_door" property ("" when it has none).
std::vector<Door_Names> doors_in_room_file(const Varno::String& room_name, Varno::String* start_door = nullptr);
// The doors of a loaded room, with the values it holds now.
std::vector<Door_Names> doors_in_room(const Room& room);

// A room's doors and its own start door, as a link is checked from them.
struct Doors_Of_Room {
    Varno::String room;  // its name: the file name without ".xml"
    std::vector<Door_Names> doors;
    Varno::String start_door;  // the room's "start_door" property
    bool operator==(const Doors_Of_Room&) const = default;
};
// The same of a loaded room.
Doors_Of_Room doors_of_room(const Room& room, const Varno::String& room_name);

enum class Link_State { no_target, no_room, no_door, one_way, both_ways };

struct Link_Check {
    Link_State state = Link_State::no_target;
    // The name the far door is looked for by (world/arrival.h): the target
    // door, or the far room's start; "" for its first door.
    Varno::String arrival;
    // The door it leads to, once found.
    Door_Names far_door;
};

// Checks the link of `door`, one of the doors of `own`: the far door is
// found as a player arriving would find it (by name, or the far room's start
// for none, with `start` where the station begins), and the link holds both
// ways when that door leads back to this room and to this door.
Link_Check check_door_link(const Doors_Of_Room& own, const Door_Names& door, const Station_Start& start);
// A short line for the overlay: "in -> room_01/out: linked both ways"; a
// door with no target door names the door it arrives at, "room_01/out
// (its start)".
Varno::String describe_link(const Door_Names& door, const Link_Check& check);
