// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A station as a folder: its pack.xml names it and says where a new game
// starts; the room files lie beside it. The reader checks every field, so a
// shared station's description can be trusted as far as it goes.
#pragma once

#include "engine/core/types.h"

// The file that makes a folder of rooms a station; never a room itself.
constexpr const char* pack_file_name = "pack.xml";
// The id of the station the game ships with (its rooms/pack.xml says so;
// --pack pelmora names it).
constexpr const char* shipped_station_id = "pelmora";

struct Pack_Info {
    Varno::String id;  // a-z, 0-9 and '-', 1 to 64: also the name of its folder
    Varno::String name;
    Varno::String author;
    Varno::String version;
    Varno::String licence;      // may be empty
    Varno::String description;  // may be empty
    Varno::String start_room;
    Varno::String start_door;
};

// Whether `id` may name a station (and so a folder of the player's).
bool is_valid_pack_id(const Varno::String& id);

// Reads a pack.xml text. False, with `problem` saying what is wrong, when it
// is no document, not a <pack>, or a required field is missing or unusable.
bool read_pack_text(const Varno::String& text, Pack_Info& out, Varno::String& problem);
// Reads `path` through the size-limited reader, then as above.
bool read_pack_file(const Varno::String& path, Pack_Info& out, Varno::String& problem);
