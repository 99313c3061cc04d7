// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/station.h"

#include "world/arrival.h"
#include "world/room.h"

using Varno::String;

// The result points into `rooms`, so adding or removing rooms can leave it dangling.
const Station_Room* Station::find(const String& name) const {
    for (const auto& r : rooms)
        if (r.name == name) return &r;
    return nullptr;
}

// A file not in `paths` gets its place in `dir`, which need not exist.
String Station::path_of(const String& file) const {
    const auto it = paths.find(file);
    return it == paths.end() ? dir + "/" + file : it->second;
}

// An unknown room counts as one without a start door of its own.
String Station::arrival_name(const String& room, const String& door) const {
    const Station_Room* r = find(room);
    return arrival_door_name(room, door, r ? r->room->room_property(start_door_property) : String(),
                             {start_room, start_door});
}
