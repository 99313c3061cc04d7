// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the frame: read back from GL, and written as PNG files.
#pragma once

#include <vector>

#include "engine/core/types.h"

namespace Varno {

// The w x h pixels of the bound read framebuffer as tight RGBA rows from
// the top, alpha opaque. `upside_down`: the frame was drawn with its first
// row at GL's row 0 (the frame's own framebuffer), else it is the window's
// back buffer.
std::vector<unsigned char> read_gl_pixels(int w, int h, bool upside_down);
// Writes tight RGBA rows as a PNG at `path`, never through a link at that
// name; a file half written is removed.
bool write_png_file(const String& path, int w, int h, const std::vector<unsigned char>& pixels);

}  // namespace Varno
