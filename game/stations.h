// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which station is played. The shipped rooms are the game's own station;
// the player's stations live in packs/<id>/ of the user data folder, and a
// designer plays a folder of their own with --pack DIR. One station is the
// current one at a time: new games start at its start room and door, its
// rooms are read from its folder, and its progress is its own.
//
// Progress: the shipped station keeps progress.txt in the user data folder,
// as it always has; any other station keeps stations/<id>/progress.txt
// there, apart from its rooms, so that replacing or removing a station never
// takes a saved game with it. A folder of rooms without pack.xml plays from
// room_start and its door "in" and keeps no progress.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/types.h"
#include "world/pack_file.h"

namespace Varno {
struct Parsed_Options;
}

struct Station_Entry {
    Varno::String dir;      // the folder of its rooms
    bool shipped = true;    // the game's own rooms (its edits go into a user copy)
    bool has_pack = false;  // pack.xml was read
    Pack_Info pack;         // name, author, start; defaults when there is none
    // What is wrong with its pack.xml, said wherever the station is shown.
    Varno::String problem;

    // How it is shown: its name, else its folder's name.
    Varno::String title() const;
    // Where a new game starts.
    const Varno::String& start_room() const { return pack.start_room; }
    const Varno::String& start_door() const { return pack.start_door; }
};

// The shipped station (with its pack.xml when it has one).
Station_Entry shipped_station();
// Reads the station in `dir`: its pack.xml when there is one. `problem` is
// set (and the entry still made) when pack.xml cannot be used.
Station_Entry station_in(const Varno::String& dir);
// "--pack DIR|ID": an installed station's id ("pelmora" the shipped one), or
// a folder. False, with `problem`, when it names neither, or when a folder
// holds no rooms.
bool find_station(const Varno::String& dir_or_id, Station_Entry& out, Varno::String& problem);
// The shipped station, then the player's, by id; broken ones included.
std::vector<Station_Entry> list_stations();
// Room files in the station's folder (the template and pack.xml left out).
int station_room_count(const Station_Entry& station);
std::vector<Varno::String> station_room_names(const Station_Entry& station);

// The current station. Choosing one points the room search at its folder;
// `writable` lets the editor save there (never for headless runs).
const Station_Entry& current_station();
void choose_station(const Station_Entry& station, bool writable = true);
// Back to the shipped station (tests, and the end of a mode).
void choose_shipped_station();

// The progress file of a station; empty when it keeps none or there is no
// user data folder.
Varno::String station_progress_path(const Station_Entry& station);
// The station whose progress was written last, among the listed ones; none
// when no station has progress.
std::optional<Station_Entry> last_played_station();

// A new station in `dir` from the template: pack.xml with `id` and `name`,
// and a first room whose open right side leads out into space, so it can be
// played to its end at once. `dir` must not exist or be empty. False, with
// `problem`, when nothing was made.
bool make_station(const Varno::String& dir, const Varno::String& id, const Varno::String& name, Varno::String& problem);
// An id not yet taken in the player's packs folder: "my-station", "my-station-2", ...
Varno::String free_station_id();

// Puts the current station back as it was when this goes (a mode run in a
// test's process leaves the next test the station it had).
class Station_Scope {
public:
    Station_Scope();
    ~Station_Scope();
    Station_Scope(const Station_Scope&) = delete;
    Station_Scope& operator=(const Station_Scope&) = delete;

private:
    Station_Entry saved;
    Varno::String saved_dir;
    bool saved_writable;
};

// What the modes that take --pack share: before the player's folders are
// shut, finds the station the command line names and makes it the current
// one (read only). False, with `error`, for a --pack that names nothing.
// With `to_play` it is chosen as `pelmora --pack` chooses it, for a game in
// a window: the editor saves into it and the title keeps it.
bool use_pack_option(int argc, char** argv, Varno::String& error, bool to_play = false);

// Whether --pack named the station this run plays (the title then does not
// go back to the one played last).
bool station_named_on_command_line();

int run_play_pack(int argc, char** argv);
int run_new_pack(int argc, char** argv);
