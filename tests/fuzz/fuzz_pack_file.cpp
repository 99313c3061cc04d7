// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target for a station's pack.xml: any bytes are read as one. What
// reads must have an id that may name a folder and a start room that may
// name a room file, and every field it requires.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "world/pack_file.h"
#include "world/room.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    Pack_Info pack;
    Varno::String problem;
    if (read_pack_text(text, pack, problem)) {
        const auto finding = [](const char* what) {
            std::fprintf(stderr, "pack file: %s\n", what);
            std::abort();
        };
        if (!is_valid_pack_id(pack.id)) finding("an id that cannot name a folder");
        if (!is_safe_room_name(pack.start_room)) finding("a start room outside the station's folder");
        if (pack.name.empty() || pack.author.empty() || pack.version.empty() || pack.start_door.empty())
            finding("a required field left empty");
    } else if (problem.empty()) {
        std::fprintf(stderr, "pack file: refused without a reason\n");
        std::abort();
    }
    return 0;
}
