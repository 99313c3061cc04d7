// Command-line modes: a flag such as "--simulate" names a mode; when argv[1]
// is that flag, varnolib_main runs the mode and returns its result instead of
// opening the game's window. The modes are registered by one call at
// start-up, before varnolib_main, and kept in that order so that a usage text
// can list them.
#pragma once

#include <functional>
#include <vector>

#include "engine/types.h"

namespace Varno {

using Command_Line_Mode = std::function<int(int argc, char** argv)>;

struct Command_Line_Mode_Entry {
    String flag;         // "--simulate"
    String arguments;    // what follows the flag, as a usage line shows it; may be empty
    String description;  // one line: what the mode does
    Command_Line_Mode run;
};

// Registering a flag again replaces its mode in its old place.
void register_command_line_mode(const String& flag, const String& arguments, const String& description,
                                Command_Line_Mode mode);
// The mode for a flag, or an empty function.
Command_Line_Mode find_command_line_mode(const String& flag);
// Every registered mode, in the order registered.
const std::vector<Command_Line_Mode_Entry>& command_line_modes();
// Forgets every mode (tests start from an empty list).
void clear_command_line_modes();

// The engine's own modes: "--widgets-selftest".
void register_engine_command_line_modes();

}  // namespace Varno
