// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora --record FILE: plays the real game in a window, title screen first,
// and writes the input of the first game started from it as an input script
// (input_script.h), each event with the logic step it arrived before, so that
//
//   pelmora --simulate --window WxH --input FILE --steps N
//
// replays the game headless. The file's first and last comment lines give
// the window size and the number of steps for that command.
//
// What a replay reproduces exactly: every key, pad and mouse event that
// reached the game, in order, before the same logic step; the keys the
// player reads directly (a, d, w, s) held or released at the same steps,
// keys already held when the game began included; and the randomness of
// play (sound variants, NPC walks, sparks), because the recorded game starts
// from the same random seed as every simulation.
//
// What it may not reproduce:
// - Mouse aim: a click aims through the room view's camera, which play
//   updates once per frame and a replay once per step; on a frame that runs
//   several steps the aim can differ slightly.
// - A door taken in the first or second step of a frame that ran several:
//   play runs the frame's remaining steps in the old room and switches at
//   the next frame, a replay switches after the step, so the player can
//   arrive a step or two of movement apart.
// - The pause menu: Escape and the pad's Start are not written, nor anything
//   done in the menu; a replay runs straight on. Of the keys pressed or
//   released while the menu was open only a, d, w and s are written, so that
//   the keys held when play goes on match (such a press also takes down a
//   message shown, which in play it did not); other keys changed there are
//   not.
// - A window resized during the game: the replay keeps the size it starts
//   with (the file notes each resize in a comment).
// - The star field's twinkle and anything else drawn only, which is not in
//   a trace anyway.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <set>

#include "SDL.h"
#include "engine/core/gamestate.h"
#include "engine/core/types.h"

class Play_State;

// Writes script lines for the events that reach the first game's play state.
class Input_Recorder {
public:
    // `file_name` only goes into the replay command written at the end.
    Input_Recorder(std::ostream& out, const Varno::String& file_name);

    // A state joins (pushed) or leaves the engine's stack. The first play
    // state to join is the recorded game: the random seed is set for it and
    // the walking keys already held are written as held from step 0.
    void on_stack_change(const Varno::Gamestate& state, bool pushed);
    // Called for every event before it is dispatched; `top` is the state the
    // event goes to.
    void observe(const SDL_Event& event, const Varno::Gamestate& top);

    bool is_recording() const { return recording; }
    long get_lines() const { return lines; }
    // The errno of the first line that could not be written, or 0.
    int first_write_error() const { return write_error; }

private:
    void write(const std::optional<Varno::String>& line);

    std::ostream& out;
    Varno::String file_name;
    Varno::Point2i window_size;
    Varno::String pack;  // the station played when not the shipped one: its folder
    std::weak_ptr<Play_State> game;
    bool recording = false;  // the game is running
    bool finished = false;   // it has left the stack
    long last_step = 0;
    long lines = 0;
    bool write_failure_told = false;
    int write_error = 0;
    std::set<int> walking_keys_down;
    int pad_kind_written = -1;  // the pad family the file last named
};

int run_record(int argc, char** argv);
// Why FILE cannot take a recording (a folder, a FIFO, no permission), or
// empty; a missing FILE is fine. Asked before the window opens, and nothing
// is written until it is.
Varno::String record_file_problem(const Varno::String& name);
