// Command-line modes: the game registers a flag such as "--simulate"; when
// argv[1] is that flag, varnolib_main runs the mode and returns its result
// instead of opening the window.
#pragma once

#include <functional>

#include "engine/types.h"

namespace Varno {

using Command_Line_Mode = std::function<int(int argc, char** argv)>;

// Registering a flag again replaces its mode. Safe during static initialisation.
void register_command_line_mode(const String& flag, Command_Line_Mode mode);
// The mode for a flag, or an empty function.
Command_Line_Mode find_command_line_mode(const String& flag);

}  // namespace Varno
