// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/station_preview.h"

#include <algorithm>

#include "engine/core/file_read.h"

using Varno::Png_Picture;
using Varno::String;

namespace Station_Preview {

// Three outcomes: no such file leaves `present` false and no problem; a file that cannot be read
// or decoded sets `problem`; otherwise the picture is usable.
Read read(const String& dir) {
    Read out;
    out.path = dir + "/" + file_name;
    const Varno::File_Read::Result file = Varno::File_Read::read(out.path, max_bytes, "a station's picture");
    if (file.status == Varno::File_Read::Status::missing) return out;
    out.present = true;
    if (!file.ok()) {
        out.problem = file.problem;
        return out;
    }
    out.picture = Varno::read_png_bytes(file.text, max_side);
    if (!out.usable()) out.problem = "cannot be shown: " + out.picture.problem;
    return out;
}

Png_Picture shrunk_for(const Png_Picture& picture, int width, int height) {
    const int w = picture.width, h = picture.height;
    // The factor grows while either side would stay at least twice its shown size: 1000x500 for
    // 200x150 gives k = 2, as 333 and 166 fall short of 400 and 300. Raising sizes to 1 lets the
    // loop end for a width or height of 0.
    int k = 1;
    while (w / (k + 1) >= 2 * std::max(width, 1) || h / (k + 1) >= 2 * std::max(height, 1)) ++k;
    if (k == 1 || picture.rgba.empty()) return picture;
    Png_Picture out;
    // A long thin picture can have a side shorter than k, which would otherwise become 0.
    out.width = std::max(1, w / k);
    out.height = std::max(1, h / k);
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Colours weighed by their alpha, so clear pixels lend no colour.
            unsigned long sum[4] = {0, 0, 0, 0};
            // The test against h matters when the height was raised to 1.
            for (int sy = y * k; sy < y * k + k && sy < h; ++sy)
                for (int sx = x * k; sx < x * k + k && sx < w; ++sx) {
                    const unsigned char* p = &picture.rgba[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned(p[c]) * p[3];
                    sum[3] += p[3];
                }
            unsigned char* q = &out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4];
            // Half the divisor is added to round to nearest. A wholly clear block would divide by
            // zero, so it becomes black.
            for (int c = 0; c < 3; ++c) q[c] = sum[3] ? (unsigned char)((sum[c] + sum[3] / 2) / sum[3]) : 0;
            q[3] = (unsigned char)((sum[3] + (unsigned long)(k * k) / 2) / (unsigned long)(k * k));
        }
    return out;
}

}  // namespace Station_Preview
