// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line modes: a flag such as "--simulate" names a mode; when argv[1]
// is that flag, varnolib_main runs the mode and returns its result instead of
// opening the game's window. The modes are registered by one call at
// start-up, before varnolib_main, and kept in that order so that a usage text
// can list them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/types.h"

namespace Varno {

using Command_Line_Mode = std::function<int(int argc, char** argv)>;

// One option of a mode, for the usage text: "--steps N", "run N logic steps".
struct Command_Line_Option {
    String option;
    String description;
};

struct Command_Line_Mode_Entry {
    String flag;         // "--simulate"
    String arguments;    // what follows the flag, as a usage line shows it; may be empty
    String description;  // one line: what the mode does
    Command_Line_Mode run;
    std::vector<Command_Line_Option> options;  // a line each in the usage text
};

// Registering a flag again replaces its mode in its old place.
void register_command_line_mode(const String& flag, const String& arguments, const String& description,
                                Command_Line_Mode mode, std::vector<Command_Line_Option> options = {});
// The mode for a flag, or an empty function.
Command_Line_Mode find_command_line_mode(const String& flag);
// Every registered mode, in the order registered.
const std::vector<Command_Line_Mode_Entry>& command_line_modes();
// Forgets every mode (tests start from an empty list).
void clear_command_line_modes();

// The engine's own modes: "--widgets-selftest".
void register_engine_command_line_modes();

// The whole usage text: playing, every registered mode with a line for each
// of its options, the engine's self-test, --help and --version.
String command_line_usage(const String& program);

// What varnolib_main does with argv before any window opens: --help and
// --version print to standard output and give 0; anything that is no mode
// prints what was wrong and the usage to standard error and gives 2. Empty
// when argv names a mode or nothing (the game itself).
std::optional<int> answer_command_line(int argc, char** argv, const String& version);

}  // namespace Varno
