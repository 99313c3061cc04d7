// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sharing a station as one zip file:
//
//   pelmora --export-pack DIR FILE.zip
//   pelmora --import-pack FILE.zip [--replace]
//
// Export writes the pack.xml, room files and preview.png of DIR into a
// temporary file beside FILE.zip and renames it into place. Import trusts
// nothing in the archive: it unpacks into a fresh temporary folder beside the
// player's packs folder, counting entries and bytes as it reads; refuses
// anything but plain files with the names a station holds; checks pack.xml
// and every room with the room checker; and only then renames the folder to
// packs/<id> (swapping it with the old one in one step when it replaces one
// and the file system can). A refusal leaves the packs folder as it was. Nothing is
// installed or replaced through a symbolic link (the packs folder or
// packs/<id>), and what a killed import left is cleared by the next one: its
// unpacked folder goes, and a station it had moved aside comes back. An
// export's half-written zip is likewise cleared by the next export there.
#pragma once

#include <cstddef>

#include "engine/core/types.h"
#include "game/station_preview.h"
#include "world/pack_file.h"

namespace Packs {

constexpr long max_entries = 1000;
constexpr std::size_t max_unpacked_bytes = std::size_t(64) << 20;
constexpr const char* preview_file_name = Station_Preview::file_name;

// Where the player's stations live: packs/ in the user data folder ("" when
// there is none).
Varno::String packs_dir();

// Makes the packs folder `packs` when it is not there. False, with `problem`
// naming it, when there is none or it is a symbolic link or no folder: a
// station is installed or made only in a folder of the game's own.
bool ready_packs_folder(const Varno::String& packs, Varno::String& problem);

// False, with `problem` saying what is wrong, when nothing was written.
// What killed exports left beside the zip is cleared first.
bool export_pack(const Varno::String& dir, const Varno::String& zip_path, Varno::String& problem);

struct Import_Limits {
    long entries = max_entries;
    std::size_t bytes = max_unpacked_bytes;
};

// Installs the station in `zip_path` as `packs`/<id>. False, with `problem`
// naming what was refused, when nothing was installed. `installed` receives
// the station's pack.xml on success.
bool import_pack(const Varno::String& zip_path, const Varno::String& packs, bool replace, Pack_Info& installed,
                 Varno::String& problem, const Import_Limits& limits = {});

}  // namespace Packs

int run_export_pack(int argc, char** argv);
int run_import_pack(int argc, char** argv);
