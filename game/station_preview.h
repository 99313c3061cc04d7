// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A station's own picture: preview.png beside its pack.xml, which the
// Stations screen shows in place of the station's first room drawn small.
// The file is read whole within a size limit and decoded from those bytes,
// so what was checked is what is drawn. A picture that cannot be used is
// left out on the screen without a word (the first room is drawn instead)
// and named by the room checker, which an import runs too.
#pragma once

#include <cstddef>

#include "engine/core/types.h"
#include "engine/video/png_file.h"

namespace Station_Preview {

constexpr const char* file_name = "preview.png";
// Generous for a picture shown a few hundred pixels wide.
constexpr std::size_t max_bytes = std::size_t(4) << 20;
constexpr int max_side = 1024;

struct Read {
    Varno::String path;
    bool present = false;        // there is something of that name
    Varno::Png_Picture picture;  // its rgba is empty when it cannot be used
    Varno::String problem;       // then why, for "path: problem"
    bool usable() const { return !picture.rgba.empty(); }
};

// Reads the picture of the station in `dir`.
Read read(const Varno::String& dir);

// The picture made smaller by a whole factor, each pixel the mean of the
// ones it covers, until it is no more than twice `width` x `height` (its
// size on screen, so sampling it there misses no detail worth keeping).
Varno::Png_Picture shrunk_for(const Varno::Png_Picture& picture, int width, int height);

}  // namespace Station_Preview
