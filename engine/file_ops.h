// Files and where the game's data lives.
#pragma once

#include "engine/types.h"

namespace Varno::File_Ops {

bool file_exists(const String& path);
bool directory_exists(const String& path);

// The folder that holds assets/: beside the executable, else the source tree,
// else the installed data folder. Empty when none has an assets/ folder.
String data_dir();
// "rooms" when the working directory has a rooms/ folder, else the data
// folder's rooms/.
String rooms_dir();
// Replaces the data folder search (tests and tools); empty restores it.
void set_data_dir(const String& path);
// Where the running executable lies (from argv[0] or /proc); set at start-up.
void set_executable_path(const String& path);

}  // namespace Varno::File_Ops
