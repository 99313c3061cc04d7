// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command-line modes and their options, in one table: start-up
// registers them from it, each mode parses its arguments with its row, --help
// prints it, and a test holds the manual page (docs/pelmora.6) to it. A new
// option is a line in its mode's row.
#pragma once

#include <vector>

#include "engine/core/command_line.h"

// Every mode of the game, in the order --help lists them.
const std::vector<Varno::Command_Line_Mode_Entry>& game_command_line_modes();

// The options of one mode ("--simulate"); empty for a flag that is no mode.
const std::vector<Varno::Command_Line_Option>& game_mode_options(const Varno::String& flag);
