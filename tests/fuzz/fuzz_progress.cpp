// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target for the progress file: any bytes are read as progress.txt, and
// also taken as the names of a progress to write. What reads must be within
// its limits; what the game writes must read back as the same progress,
// names byte for byte, and be written again the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/progress.h"
#include "world/room.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "progress: %s\n", what);
    std::abort();
}

bool same(const Progress& a, const Progress& b) {
    return a.room == b.room && a.door == b.door && a.collected == b.collected && a.seconds_played == b.seconds_played &&
           a.deaths == b.deaths && a.unknown_lines == b.unknown_lines;
}

void check_round_trip(const Progress& p) {
    const Varno::String written = format_progress(p);
    Progress back;
    Varno::String error;
    if (!parse_progress(written, back, error)) finding(("written progress does not read: " + error).c_str());
    if (!same(p, back)) finding("written progress reads back differently");
    if (format_progress(back) != written) finding("written progress is written differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    Progress read;
    Varno::String error;
    if (parse_progress(text, read, error)) {
        if (!is_safe_room_name(read.room)) finding("a room outside rooms/");
        for (const Varno::String& disk : read.collected)
            if (!is_safe_room_name(disk)) finding("a disk of a room outside rooms/");
        if (read.deaths < 0 || !(read.seconds_played >= 0) || !std::isfinite(read.seconds_played))
            finding("a count out of its range");
        check_round_trip(read);
    } else if (error.empty()) {
        finding("refused without a reason");
    }

    // The bytes as names: split at the first two zero bytes into a room, a
    // door and a disk, as the game could be asked to save them.
    Progress named;
    const std::size_t first = text.find('\0');
    const std::size_t second = first == Varno::String::npos ? first : text.find('\0', first + 1);
    named.door = text.substr(0, first);
    if (first != Varno::String::npos) named.room = text.substr(first + 1, second - first - 1);
    if (second != Varno::String::npos) named.collected = {text.substr(second + 1)};
    named.seconds_played = float(size) * 0.03f;
    named.deaths = int(size);
    const bool room_ok = is_safe_room_name(named.room) && named.room.find('\0') == Varno::String::npos;
    bool disks_ok = true;
    for (const Varno::String& disk : named.collected) disks_ok = disks_ok && is_safe_room_name(disk);
    if (room_ok && disks_ok) check_round_trip(named);
    return 0;
}
