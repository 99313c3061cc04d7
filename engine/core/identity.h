// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the game tells the engine about itself before anything starts: its
// name (the window's title, the start of every message), the folder name of
// its data and of the player's own files, and the environment variables that
// ask for a headless engine, for checking the partial redraw and for a debug
// log (debug_log.h).
#pragma once

#include "engine/core/types.h"

namespace Varno {

struct Game_Identity {
    String name = "Varno";
    String folder = "varno";  // $XDG_CONFIG_HOME/<folder>, share/<folder>, <folder>-*.png
    String headless_variable = "VARNO_HEADLESS";
    // Set, it has the OpenGL backend draw every frame it draws in part whole
    // as well, compare the two and report at the end (for tests).
    String redraw_check_variable = "VARNO_CHECK_REDRAW";
    String debug_log_variable = "VARNO_DEBUG_LOG";
};

// Called by the game at start-up, before the engine is first used.
void set_game_identity(const Game_Identity& identity);
const Game_Identity& game_identity();

}  // namespace Varno
