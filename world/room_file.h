// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one reader of room files. What it gives the game is plain data; the
// parsed document stays with it, so the room's writer can carry through a
// save what the game did not understand (comments, unknown elements, entries
// of unknown kinds).
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/types.h"

struct Room_Source;

// One <entity> of a file, as the file gives it (texts already made lawful).
struct Room_File_Entry {
    Varno::String kind;
    Varno::Point2f at;
    std::vector<std::pair<Varno::String, Varno::String>> flags;
    int child = -1;  // its place among the entities' children in the source
    int number = 0;  // which entity of the file it is, counting from 1
};

struct Room_File_Data {
    std::shared_ptr<Room_Source> source;
    bool has_name = false;
    // Whether the file has a <properties> element at all: files saved before
    // rooms had properties have none.
    bool has_properties = false;
    std::map<Varno::String, Varno::String> properties;
    int width = 0, height = 0;
    Varno::String codes;  // the cell codes, blanks left out, at most max_cells
    // Entries whose position lies inside a room; the others are kept as
    // they are (and named on the console).
    std::vector<Room_File_Entry> entries;
    // Entries beyond the cap that were not read.
    long entries_left_out = 0;
};

// Parses a room file's text. False when it cannot be a room at all;
// `problem` then says why (the caller adds what it does instead). With
// `warn`, what is left out of a usable file is named on the console.
bool read_room_file(const Varno::String& text, const Varno::String& source, Room_File_Data& out, Varno::String& problem,
                    bool warn = true);

// Reads `path` through the size-limited reader, then as above.
bool read_room_file_at(const Varno::String& path, Room_File_Data& out, Varno::String& problem, bool warn = true);

// A room file's entries at most: a file with more is read up to here, says
// so, and is saved over only when the player says yes.
constexpr long max_room_entities = 100000;

// A position as the writer writes it: the shortest digits that read back as
// the same float, never with an exponent.
Varno::String position_text(float v);
