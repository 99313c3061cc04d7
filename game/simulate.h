// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Headless runs of the real play state, for tests, level designers and bug
// reports:
//
//   pelmora --simulate [--room NAME] [--door NAME] --steps N [--input FILE]
//                      [--collected ROOM,...] [--trace FILE|-] [--trace-entities]
//                      [--window WxH]
//
// No window, no sound device, a manual clock: every frame runs exactly one
// logic step of 0.03 s. Rooms are read from rooms/ in the working directory.
// Exit 0 after N steps or when the game ends; 2 for a bad command line or a
// bad input script (nothing runs then).
#pragma once

#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/types.h"
#include "game/input_script.h"

struct Simulate_Options {
    Varno::String room = "room_start";
    Varno::String door = "in";
    long steps = -1;
    Varno::String input_file;
    std::vector<Varno::String> collected;  // rooms whose disks count as taken at the start
    Varno::String trace_file;              // "-" is standard output; empty for no trace
    bool trace_entities = false;
    Varno::Point2i window{1366, 768};
};

// The options, or nullopt with `error` set.
std::optional<Simulate_Options> parse_simulate_options(int argc, char** argv, Varno::String& error);

class Play_State;

// One trace line: a JSON object with the step, the room, the player, the
// collected disks, the lever state, the message and end flags and the sounds
// played; with `entities`, also every entity of the room in list order.
Varno::String trace_line(long step, Play_State& state, const std::vector<Varno::String>& sounds, bool entities);

int run_simulate(int argc, char** argv);

// What --simulate and --replay share, so that both run a script alike.
// "WxH", each side from 1 to 16384.
bool parse_window_size(const Varno::String& text, Varno::Point2i& out);
// Empty when ROOM has a file the game loads and, when a door was asked for
// (and is not empty: the room's start), the room has a door of that name;
// else what is missing, for the message of a command line refused.
Varno::String check_room_and_door(const Varno::String& room, const Varno::String& door, bool door_asked);
// Digits only, from 1 up, no overflow.
bool parse_step_count(const Varno::String& text, long& out);
// Empty when FILE may be read as an input script, else why not ("'/' is a folder").
Varno::String check_input_script_file(const Varno::String& file);
// Reads and parses FILE; false after saying what was wrong on standard error.
bool load_input_script(const Varno::String& file, const Varno::String& mode, std::vector<Script_Event>& out);
// Where a trace goes: standard output for "-", nowhere for "", else the file
// NAME opened into `file`; when it cannot be, `opened` is false after saying
// so on standard error.
std::ostream* open_trace(const Varno::String& name, std::ofstream& file, const Varno::String& mode, bool& opened);
// Injects the script's events due before `step`, from `next` on; a key
// event also holds or lets go of its key.
void deliver_script_events(const std::vector<Script_Event>& script, std::size_t& next, long step,
                           Script_Event_Builder& builder);
// Moves the manual clock and runs frames until the state has run one more
// logic step (at most a few frames: a covered state runs none), has ended,
// or has left the top of the stack. Unshown frames are not drawn.
void run_logic_step(Play_State& state, bool shown);

// The fixed seed of every headless run, so runs repeat exactly.
constexpr unsigned simulate_random_seed = 20240531u;
