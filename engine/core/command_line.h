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
#include <utility>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

using Command_Line_Mode = std::function<int(int argc, char** argv)>;

// One option of a mode: "--steps N", "run N logic steps". The first word is
// the option ("--steps"), the rest names its value ("N"; none for a switch
// such as "--reach"). A first word without a leading '-' is a positional
// argument ("FILE"), taken in the order listed. This table is what the
// parser reads, what --help prints and what the manual page is checked
// against.
struct Command_Line_Option {
    String option;
    String description;

    String flag() const;        // "--steps", or "FILE" for a positional
    String value_name() const;  // "N"; empty for a switch
    bool positional() const;
};

struct Command_Line_Mode_Entry {
    String flag;         // "--simulate"
    String arguments;    // what follows the flag, as a usage line shows it; may be empty
    String description;  // one line: what the mode does
    Command_Line_Mode run;
    std::vector<Command_Line_Option> options;  // a line each in the usage text
    bool hidden = false;                       // a test's mode, left out of --help
};

// What parse_mode_options found, in the order given.
struct Parsed_Options {
    std::vector<std::pair<String, String>> values;  // ("--steps", "12"); a switch has ""
    std::vector<String> positionals;

    bool has(const String& flag) const;
    // The last value given for flag, or fallback.
    String value(const String& flag, const String& fallback = String()) const;
    // Every value given for flag, in order.
    std::vector<String> all(const String& flag) const;
};

// Reads argv[2..] against a mode's table of options: an option it does not
// list, an option without its value, or more positional arguments
// than it lists is an error, said in error. Values are not checked here:
// the mode knows what each may be.
std::optional<Parsed_Options> parse_mode_options(const std::vector<Command_Line_Option>& table, int argc, char** argv,
                                                 String& error);

// Registering a flag again replaces its mode in its old place.
void register_command_line_mode(const String& flag, const String& arguments, const String& description,
                                Command_Line_Mode mode, std::vector<Command_Line_Option> options = {},
                                bool hidden = false);
// The mode for a flag, or an empty function.
Command_Line_Mode find_command_line_mode(const String& flag);
// Every registered mode, in the order registered.
const std::vector<Command_Line_Mode_Entry>& command_line_modes();
// Forgets every mode (tests start from an empty list).
void clear_command_line_modes();

// The engine's own modes: "--widgets-selftest".
void register_engine_command_line_modes();

// The whole usage text: playing, every public mode with a line for each of
// its options, --help and --version.
String command_line_usage(const String& program);

// What varnolib_main does with argv before any window opens: --help and
// --version print to standard output and give 0; anything that is no mode
// prints what was wrong and the usage to standard error and gives 2. Empty
// when argv names a mode or nothing (the game itself).
std::optional<int> answer_command_line(int argc, char** argv, const String& version);

// Every option a player may give, as the manual page must list them: the
// public modes' flags, their options (positionals left out), --help and
// --version.
std::vector<String> public_command_line_flags();

}  // namespace Varno
