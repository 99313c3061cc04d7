// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which door a player arriving at a room comes out at. A door's
// "target_door" names it; a door with none arrives at the room's start:
// the station's start door when the room is the station's start room, else
// the door the room's own "start_door" property names, else the room's
// first door. Play, the editor's door overlay and the room checker all ask
// here, so they agree on it.
#pragma once

#include "engine/core/types.h"

// Where a new game of a station begins.
struct Station_Start {
    Varno::String room, door;
};

// The room property that names a room's start door.
constexpr const char* start_door_property = "start_door";

// The name of the door to look for in room `room_name` (a file name without
// ".xml") for an arrival by `door_name`; "" means the room's first door.
// `room_start_door` is the room's "start_door" property.
inline Varno::String arrival_door_name(const Varno::String& room_name, const Varno::String& door_name,
                                       const Varno::String& room_start_door, const Station_Start& start) {
    if (!door_name.empty()) return door_name;
    if (room_name == start.room && !start.door.empty()) return start.door;
    return room_start_door;
}
