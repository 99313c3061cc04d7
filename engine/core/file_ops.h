// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files and where the game's data lives.
#pragma once

#include <cstddef>

#include "engine/core/types.h"

namespace Varno::File_Ops {

bool file_exists(const String& path);
bool directory_exists(const String& path);

// The folder that holds assets/: beside the executable, else the source tree,
// else the installed data folder. Empty when none has an assets/ folder.
String data_dir();
// The shipped rooms: "rooms" when the working directory has a rooms/ folder,
// else the data folder's rooms/.
String rooms_dir();
// The same for the game's own station, whichever station is being played.
String shipped_rooms_dir();

// The player's own folders, the one place that knows where they are:
// $XDG_DATA_HOME/<folder> (else ~/.local/share/<folder>) for what the game
// keeps (progress, edited rooms) and $XDG_CONFIG_HOME/<folder> (else
// ~/.config/<folder>) for the settings, <folder> being the one the game
// names (identity.h). Relative variables are ignored, as the XDG rules ask.
// A headless engine uses only a variable given to it, never the home folder;
// while player folders are shut off (below) there are none at all. Empty
// when unknown.
enum class Player_Folder { data, config };
String player_dir(Player_Folder which);
// The folder the game's own one sits in ($XDG_CONFIG_HOME, else ~/.config,
// and the same for data), by the same rules; other programs' files there,
// such as user-dirs.dirs, are read through it.
String player_base_dir(Player_Folder which);
String user_data_dir();
// Where F12 screenshots go: the player's pictures folder (XDG_PICTURES_DIR,
// from the environment or from user-dirs.dirs in the config folder) with a
// folder named after the game, else a "screenshots" folder in the user data
// folder. Empty when the player's folders are off or there is no home.
String screenshots_dir();
// While one of these lives, player_dir is empty whatever the environment
// says: a headless mode (a simulation, a replay, a picture, a check, a
// benchmark) neither reads nor writes the player's settings, progress or
// edited rooms, and rooms are read only from the project or the shipped data.
class Player_Folders_Off {
public:
    Player_Folders_Off();
    ~Player_Folders_Off();
    Player_Folders_Off(const Player_Folders_Off&) = delete;
    Player_Folders_Off& operator=(const Player_Folders_Off&) = delete;
};
bool player_folders_off();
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
// The station being played when it is not the shipped one: a folder that
// holds its pack.xml and rooms (one of the player's under packs/, or a
// designer's folder). Its rooms are read from it alone; with `writable` the
// editor saves into it too, otherwise saves have nowhere to go (a headless
// run). Empty restores the shipped station (or a project's rooms/).
void set_station_dir(const String& path, bool writable);
const String& station_dir();
bool station_writable();
// Replaces the data folder search (tests and tools); empty restores it.
void set_data_dir(const String& path);
// Writes the whole text to `path` the way careful editors save: a fresh
// temporary file beside it with a name of its own (".<name>.tmp-<pid>-<8
// letters>", made with O_EXCL and O_NOFOLLOW, so never an existing file or a
// link), written, synced, renamed over the old file, then the folder synced.
// A reader sees the old file or the new one, never a part; two processes
// writing the same file never share a temporary. A symbolic link at `path` is
// refused (ELOOP): the game neither writes through it nor replaces it. Makes
// the folder when missing; keeps the old file's permissions. False on any
// failure, with errno telling why, the old file whole and no temporary left.
bool write_file_atomically(const String& path, const String& text);
// Why write_file_atomically(path, ...) failed with `error`, in words that fit
// what it did: a link it refused is said as such, not as a loop of links.
String write_problem(const String& path, int error);
// Removes temporary files of writes to `path` that a killed process left:
// only plain files of this user named as write_file_atomically names them,
// whose process is gone. Returns how many went.
int remove_stale_temporaries(const String& path);
// True when `path` itself is a symbolic link (dangling or not).
bool is_symbolic_link(const String& path);
// What a file looked like at one moment, enough to tell that someone else
// has written it since: a save replaces the file (a new inode), an edit in
// place changes its size or time. Two missing files compare equal.
struct File_Stamp {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified_ns = 0;
    bool operator==(const File_Stamp&) const = default;
};
File_Stamp file_stamp(const String& path);
// A file that is there and that nobody may write: no write bit at all (so a
// superuser is held back too), or none for this user.
bool is_read_only_file(const String& path);
// Keeps a copy of the regular file `from` as `to` before `from` is replaced:
// written as above and read back whole, byte for byte; a file larger than
// `limit` is given `to` as a second name (a hard link) instead of a copy.
// False, with `problem` saying why, when no whole copy could be made (`from`
// no regular file, a link at either name, a full disk).
bool keep_backup(const String& from, const String& to, std::size_t limit, String& problem);
// Where the running executable lies (from argv[0] or /proc); set at start-up.
void set_executable_path(const String& path);

}  // namespace Varno::File_Ops
