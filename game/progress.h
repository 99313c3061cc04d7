// The player's progress between runs: the room and door last entered, the
// rooms whose disk was taken, the time played and the deaths. Kept in the
// user's data folder as progress.txt, one "key value" a line, and always
// written whole (temporary file, then rename). The play state writes it on
// entering a room and when the game goes back to the title or quits; the
// end of the game removes it.
#pragma once

#include <vector>

#include "engine/types.h"

struct Progress {
    Varno::String room = "room_start";
    Varno::String door = "in";
    std::vector<Varno::String> collected;
    float seconds_played = 0;
    int deaths = 0;
};

// Empty when there is no data folder (headless runs without XDG_DATA_HOME).
Varno::String progress_path();

enum class Progress_Status { none, found, broken };

struct Loaded_Progress {
    Progress_Status status = Progress_Status::none;
    Progress progress;
};

// A file that cannot be read, makes no sense or names a room that is not
// there is moved aside to progress.txt.broken with a warning, and counts as
// no progress.
Loaded_Progress load_progress();
bool save_progress(const Progress& progress);
void clear_progress();

// False (with the line number in `error`) for text that is no progress.
bool parse_progress(const Varno::String& text, Progress& out, Varno::String& error);
Varno::String format_progress(const Progress& progress);
