// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: what main does before it hands over to the engine.
#pragma once

namespace Bootstrap {

// Registers the command-line modes and the start-up object that gives the
// engine its first state. main calls it once, before varnolib_main.
void start_up();

// The game's command-line modes, with the engine's own, in the order a
// usage text lists them.
void register_command_line_modes();

}  // namespace Bootstrap
