// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A plain account of what the game was given and where it went: one line for
// each input event and each change of the state stack, in the file the
// game's debug-log variable names (nothing without it). The lines of a frame
// are written once that frame is on screen, so a script driving the window
// can wait for what it sent to show instead of guessing a time, and a
// player's report of a menu that ignored a key can say whether it came.
#pragma once

#include "SDL.h"
#include "engine/core/gamestate.h"
#include "engine/core/types.h"

namespace Varno::Debug_Log {

// Whether the environment names a log file (read once).
bool enabled();
// Kept for the end of the frame.
void note(const String& line);
void note_event(const SDL_Event& event);
// Writes and flushes what the frame noted.
void frame_done();
// One line for an event, as note_event writes it: "key down Return",
// "button up 1 at 400,170", "motion to 12,30", "text é", "window focus lost".
String describe(const SDL_Event& event);
// A state's class name without its namespace, as "push" and "pop" lines give it.
String state_name(const Gamestate_Base& state);

}  // namespace Varno::Debug_Log
