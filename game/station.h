// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A station read whole for the tools that judge it: every room of a folder
// as the game reads it, and the problems found in them. The room checker
// (game/check_rooms.h) fills it; the reach search (game/reach.h) plays it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/types.h"

class Room;

// The room a new game starts in, and its door.
constexpr const char* first_room_name = "room_start";
constexpr const char* first_door_name = "in";

struct Room_Problem {
    Varno::String file;  // the path of the room file, as it is reported
    Varno::String text;
};

struct Station_Room {
    Varno::String file;  // "room_03.xml"
    Varno::String name;  // "room_03"
    Varno::String path;  // the file it was read from
    std::shared_ptr<Room> room;
};

struct Station {
    std::vector<Station_Room> rooms;               // by file name; the template is not one of them
    std::map<Varno::String, Varno::String> paths;  // file name -> the file it was read from
    Varno::String dir;                             // where a file it lacks would be
    Varno::String start_room, start_door;          // where a new game starts
    // The game's own station takes exactly as many disks as the counter has
    // slots; a station of one's own may hold fewer.
    bool fills_disk_counter = true;
    const Station_Room* find(const Varno::String& name) const;
    Varno::String path_of(const Varno::String& file) const;
    // The name of the door a player arriving at room `room` by `door` comes
    // out at, as play finds it (world/arrival.h); "" for its first door.
    Varno::String arrival_name(const Varno::String& room, const Varno::String& door) const;
};
