// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target for a station's picture: any bytes are read as its
// preview.png is. What decodes keeps within the side limit and holds the
// pixels its size says, and shrinking it for any plate stays within it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/station_preview.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "station preview: %s\n", what);
    std::abort();
}

bool whole(const Varno::Png_Picture& p) { return p.rgba.size() == std::size_t(p.width) * std::size_t(p.height) * 4; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String bytes(reinterpret_cast<const char*>(data), size);
    const Varno::Png_Picture picture = Varno::read_png_bytes(bytes, Station_Preview::max_side);
    if (picture.rgba.empty()) {
        if (picture.problem.empty()) finding("refused without a reason");
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > Station_Preview::max_side ||
        picture.height > Station_Preview::max_side)
        finding("a picture beyond the side limit");
    if (!whole(picture)) finding("pixels that are not its size");
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{151, 86}}) {
        const Varno::Png_Picture small = Station_Preview::shrunk_for(picture, w, h);
        if (small.width < 1 || small.height < 1 || small.width > picture.width || small.height > picture.height ||
            !whole(small))
            finding("a shrunk picture beyond the one it came from");
    }
    return 0;
}
