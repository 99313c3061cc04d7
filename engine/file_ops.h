// Files and where the game's data lives.
#pragma once

#include "engine/types.h"

namespace Varno::File_Ops {

bool file_exists(const String& path);
bool directory_exists(const String& path);

// The folder that holds assets/: beside the executable, else the source tree,
// else the installed data folder. Empty when none has an assets/ folder.
String data_dir();
// The shipped rooms: "rooms" when the working directory has a rooms/ folder,
// else the data folder's rooms/.
String rooms_dir();

// The player's own data folder, where the game keeps what it writes:
// $XDG_DATA_HOME/pelmora, else ~/.local/share/pelmora. Headless runs use only
// an XDG_DATA_HOME given to them, never the home folder. Empty when unknown.
String user_data_dir();
// The game was started in a designer's project folder: a rooms/ folder in the
// working directory, read and written in place.
bool project_rooms();
// Where edited rooms are written: rooms/ of a project, else the user data
// folder's rooms/. Installed and source data are never written. Empty when
// there is no such folder to be had.
String rooms_write_dir();
// The file a room is read from: the edited copy when there is one, else the
// shipped file. `file_name` is taken as given.
String room_read_path(const String& file_name);
// Makes a folder and any missing parents; true when it exists afterwards.
bool make_directories(const String& path);
// Reads rooms from this folder only, edited copies left aside (the room
// checker); empty restores the search.
void set_rooms_dir(const String& path);
// Replaces the data folder search (tests and tools); empty restores it.
void set_data_dir(const String& path);
// Writes the whole text to `path` through a temporary file beside it
// (`path` + ".tmp"), made durable and then renamed over the old one, so a
// failed write leaves the old file whole. Makes the folder when missing.
// False on any failure, with errno telling why and no temporary file left.
bool write_file_atomically(const String& path, const String& text);
// Where the running executable lies (from argv[0] or /proc); set at start-up.
void set_executable_path(const String& path);

}  // namespace Varno::File_Ops
