// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures from PNG files, through libpng: any PNG as tight RGBA rows.
#pragma once

#include <vector>

#include "engine/core/types.h"

namespace Varno {

struct Png_Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4 bytes, top row first
    String problem;                   // why there is no picture, when rgba is empty
};

// Reads the whole file; a picture larger than max_side on a side is refused
// (it would be no sprite of ours, and its rows could be huge).
Png_Picture read_png(const String& path, int max_side = 16384);
// The same from a file's bytes already read (and checked) by the caller.
Png_Picture read_png_bytes(const String& bytes, int max_side = 16384);

}  // namespace Varno
