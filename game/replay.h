// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Watching an input script played in the real window, from the title on:
//
//   pelmora --replay FILE [--speed N] [--steps N] [--window WxH] [--trace FILE|-]
//                  [--screenshots DIR] [--stay]
//
// The title comes up as for a player; the pointer goes to Play and clicks
// it, and the new game is fed FILE's events at their logic steps exactly as
// --simulate feeds them (the same first bindings, random seed, window size
// and clock steps), so the game goes where the headless run goes and a
// trace of it is the same line for line (the sounds aside, which only a
// headless run lists). When the game ends (the drift into space) the ending
// screen is read for a few seconds and closed with Enter, and the title
// shows its thanks; the replay exits 0 five seconds later, or with --stay
// when the window is closed. A script that does not end the game goes back
// to the title 18 s (600 steps) after its last event, or after --steps N.
//
// The clock is the script's own: every logic step is 0.03 s of game time
// whatever the machine does. --speed N plays N times faster than real time
// (frames are drawn at most 60 times a second of wall time, the steps in
// between run undrawn), so a slow machine plays slower, never differently.
// Neither the watcher's keys, mouse and pads nor the player's settings,
// progress and edited rooms take part, and the recording only plays: its
// editor keys and saves do nothing, and its F12 presses save pictures only
// into the folder --screenshots names. Closing the window ends the replay
// (exit 0), SIGINT or SIGTERM too (130 or 143).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/types.h"
#include "game/input_script.h"

struct Replay_Options {
    Varno::String file;
    int speed = 1;
    long steps = -1;  // -1: the script's last step and 600 more
    Varno::Point2i window{1366, 768};
    Varno::String trace_file;
    Varno::String screenshots;  // where the recording's F12 presses save; none when empty
    bool stay = false;
};

// The options, or nullopt with `error` set.
std::optional<Replay_Options> parse_replay_options(int argc, char** argv, Varno::String& error);

int run_replay(int argc, char** argv);
// The step the replay stops at: `steps` when given (above 0), else the
// script's last step and 600 more.
long replay_last_step(const std::vector<Script_Event>& script, long steps);
