// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's progress between runs: the room and door last entered, the
// rooms whose disk was taken, the time played and the deaths. Kept in the
// user's data folder as progress.txt, one "key value" a line, and always
// written whole (temporary file, then rename). The play state writes it on
// entering a room and when the game goes back to the title or quits; the
// end of the game removes it.
//
// A value is one bare word ("room room_01", what every file had so far) or a
// quoted text that holds any name the game accepts: `door ""` for the empty
// door name (the room's start), `room "my room"`, and inside the quotes
// \" \\ \n \r \t and \xHH for the other control bytes. '#' starts a comment
// outside quotes. A byte-order mark is skipped; lines of keys this game does
// not know are kept as they are and written back on every rewrite.
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "game/assists.h"

struct Progress {
    Varno::String room = "room_start";
    Varno::String door = "in";
    std::vector<Varno::String> collected;
    float seconds_played = 0;
    int deaths = 0;
    std::vector<Varno::String> seen;  // rooms entered, in the order first seen
    // "assist_used harmless", "assist_used flight_preview", "game_speed_used 70":
    // the assists this game has had, for its ending.
    Assists_Used assists_used;
    // Lines of keys this game does not know, whole and in file order.
    std::vector<Varno::String> unknown_lines;
};

// Empty when there is no data folder (headless runs without XDG_DATA_HOME).
Varno::String progress_path();

enum class Progress_Status { none, found, broken };

struct Loaded_Progress {
    Progress_Status status = Progress_Status::none;
    // What Continue starts: the file's progress, or where it can go on when
    // the saved room or door is not among the rooms the game loads now.
    Progress progress;
    // A line for the title about the file, empty when all is well: a saved
    // room that is gone, or a file that could not be read and was kept aside.
    Varno::String note;
};

// A file that names a room the game does not load now stays as it is:
// Continue then starts at the station's start (or, for a door that is gone,
// at the room's start) with the disks, time and deaths. A file that
// cannot be read or makes no sense is moved to the first free name of
// progress.txt.broken, progress.txt.broken-2, ... (never over anything),
// with a warning and a note, and counts as no progress.
Loaded_Progress load_progress();
// False when it could not be written; the reason is warned and shown on
// screen. Lines of unknown keys in the file on disk are kept.
bool save_progress(const Progress& progress);
void clear_progress();

// False (with the line number in `error`) for text that is no progress.
bool parse_progress(const Varno::String& text, Progress& out, Varno::String& error);
Varno::String format_progress(const Progress& progress);
// A value as the file writes it: bare when it reads back so, else quoted.
Varno::String progress_value(const Varno::String& value);
