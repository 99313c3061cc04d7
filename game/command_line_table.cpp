// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/command_line_table.h"

#include <algorithm>

#include "game/check_assets.h"
#include "game/check_rooms.h"
#include "game/kinds_listing.h"
#include "game/packs.h"
#include "game/record.h"
#include "game/replay.h"
#include "game/screenshot.h"
#include "game/simulate.h"
#include "game/stations.h"

// Holds the game's command-line modes in one constant table and looks up a mode's options in it. A
// row gives, in this order, the flag, a summary of its arguments, the help text, the function that
// runs the mode and the list of its options. game_mode_options() searches the same table by flag
// and returns the list inside the matching row, so there is no second list to keep in step. The
// table is built on the first call and then stays in place, which is why both functions can hand
// out references instead of copies.
const std::vector<Varno::Command_Line_Mode_Entry>& game_command_line_modes() {
    // A static inside a function is built when the first call reaches it, so code that runs during
    // static start-up elsewhere can call this without depending on the order in which source files
    // are initialised. The braces fill a row by position, and two neighbouring strings that trade
    // places still compile. An option stands twice in its row, in the argument summary and in the
    // option list, so a new one goes into both.
    static const std::vector<Varno::Command_Line_Mode_Entry> table = {
        {"--pack",
         "DIR|ID",
         "play a station: a folder holding pack.xml and its rooms, or the id of one installed among the player's",
         run_play_pack,
         {{"DIR|ID", "the station's folder, or its id (pelmora is the shipped station)"}}},
        {"--new-pack",
         "DIR",
         "make a new station in DIR from the template: a pack.xml and a first room that can be played to its end",
         run_new_pack,
         {{"DIR", "the folder to make; it must not exist or must be empty"}}},
        {"--simulate",
         "[--pack DIR|ID] [--room NAME] [--door NAME] --steps N [--input FILE] [--collected ROOM,...] [--trace FILE|-] "
         "[--trace-entities] [--window WxH]",
         "play N logic steps headless (no window, no sound, a manual clock), driven by an input script",
         run_simulate,
         {{"--steps N", "run exactly N logic steps of 0.03 s, then exit 0 (required)"},
          {"--pack DIR|ID", "play this station's rooms (default: the shipped station)"},
          {"--room NAME", "start in the room NAME (default: the station's start room)"},
          {"--door NAME", "arrive at the door NAME (default: the station's start door)"},
          {"--input FILE", "deliver the input script FILE, one 'STEP EVENT...' a line"},
          {"--collected ROOM,...", "start with the disks of these rooms taken"},
          {"--trace FILE|-", "write one JSON line a step to FILE, or - for standard output"},
          {"--trace-entities", "add every entity's state to the trace"},
          {"--window WxH", "the window size the view and the mouse use (default 1366x768)"}}},
        {"--check-rooms",
         "[DIR] [--pack DIR|ID] [--reach]",
         "check every room file of DIR (default: the project's rooms/ or the shipped ones); exit 1 on a problem",
         run_check_rooms,
         {{"DIR", "the folder of room files to check"},
          {"--pack DIR|ID", "check this station (a folder, or an installed station's id) instead"},
          {"--reach", "also prove every door and disk can be reached"}}},
        {"--check-assets",
         "",
         "check that every texture, font, colour and sound the game uses resolves to a readable file; exit 1 on a "
         "problem",
         run_check_assets,
         {}},
        {"--screenshot",
         "ROOM FILE.png [--pack DIR|ID] [--door NAME] [--window WxH]",
         "draw ROOM as the game shows it on entry into FILE.png, off screen (no display needed)",
         run_screenshot,
         {{"ROOM", "the room to draw, as rooms/ROOM.xml"},
          {"FILE.png", "the picture to write"},
          {"--pack DIR|ID", "take the room from this station (default: the shipped station)"},
          {"--door NAME", "enter by the door NAME (default: the room's start)"},
          {"--window WxH", "the window size to draw at (default 1366x768)"}}},
        {"--record",
         "FILE [--pack DIR|ID]",
         "play in a window and write every input event to FILE as an input script",
         run_record,
         {{"FILE", "the input script to write"},
          {"--pack DIR|ID", "play this station (default: the shipped station, or the one chosen on the title)"}}},
        {"--replay",
         "FILE [--pack DIR|ID] [--speed N] [--steps N] [--window WxH] [--trace FILE|-] [--screenshots DIR] [--stay]",
         "watch an input script played in the window from the title, step for step as --simulate plays it, "
         "through the ending to the title's thanks",
         run_replay,
         {{"FILE", "the input script, as --simulate --input reads it"},
          {"--pack DIR|ID", "play this station's rooms from its start (default: the shipped station)"},
          {"--speed N", "play N times faster than real time, 1 to 100 (default 1); the steps stay the same"},
          {"--steps N", "play at most N logic steps (default: the script's last and 600 more)"},
          {"--window WxH", "the window's size, as --simulate --window (default 1366x768)"},
          {"--trace FILE|-", "write the --simulate trace of the game to FILE, or - for standard output"},
          {"--screenshots DIR", "save the pictures the script's F12 presses ask for in DIR (none without it)"},
          {"--stay", "stay on the title until the window is closed, instead of exiting 0 after its thanks"}}},
        {"--export-pack",
         "DIR|ID FILE.zip",
         "write the station in DIR (its pack.xml, room files and preview.png) into one zip file to share",
         run_export_pack,
         {{"DIR|ID", "the station's folder, holding pack.xml, or an installed station's id"},
          {"FILE.zip", "the zip file to write"}}},
        {"--import-pack",
         "FILE.zip [--replace]",
         "check a shared station and install it among the player's stations; nothing is installed on a problem",
         run_import_pack,
         {{"FILE.zip", "the zip file, as --export-pack writes it"},
          {"--replace", "replace an installed station of the same id"}}},
        {"--kinds",
         "",
         "print the placeable entity kinds, one a line, with their solid, deadly and traced states",
         run_kinds,
         {}},
    };
    // The vector is const and lives until the program ends, so references and iterators into it
    // stay valid between calls.
    return table;
}

// Compares the whole flag, dashes and case included: "--simulate" finds the third row and yields
// its nine options, while "simulate" finds nothing. A mode that takes no options, such as
// "--kinds", yields an empty list too, so an empty result does not tell whether the flag is a
// mode.
const std::vector<Varno::Command_Line_Option>& game_mode_options(const Varno::String& flag) {
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller reads it.
    static const std::vector<Varno::Command_Line_Option> none;
    // The & matters: a copy of the table would die at the end of this function, and the returned
    // options with it.
    const auto& table = game_command_line_modes();
    // The flags in the table are all different, so at most one row matches and the order of the
    // rows does not affect the result.
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Varno::Command_Line_Mode_Entry& e) { return e.flag == flag; });
    // The end test comes first because the end iterator must not be dereferenced. Both branches
    // name existing vectors of the same type, so the result refers to one of them and no temporary
    // is made.
    return it == table.end() ? none : it->options;
}
