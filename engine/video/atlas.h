// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The atlas: one texture holding the small pictures, packed in shelves,
// each with a one-pixel border that repeats its edge, as a texture's own
// edge clamps; untextured quads sample its white patch. It also knows which
// texels of each picture are clear, so a quad over a clear margin can be
// drawn smaller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/video/textures.h"
#include "engine/core/types.h"

namespace Varno {

// Which texels of a picture are fully opaque: sums of those that are not
// over every rectangle from the first corner, so any rectangle is told at
// once.
class Opacity {
public:
    // From tight RGBA rows.
    void make(const unsigned char* rgba, int w, int h);
    // From one byte a texel, nonzero where opaque.
    void make_from_mask(const std::vector<unsigned char>& opaque, int w, int h);
    // Whether every texel in x0 <= x < x1, y0 <= y < y1 is opaque (false
    // for an empty rectangle or one reaching outside).
    bool solid(int x0, int y0, int x1, int y1) const;
    int width() const { return w; }
    int height() const { return h; }

private:
    int w = 0, h = 0;
    std::vector<std::uint32_t> sums;  // (w + 1) x (h + 1)
};

class Gl_Atlas {
public:
    // `changed` hears of every GL texture the atlas makes or changes.
    explicit Gl_Atlas(std::function<void(unsigned int)> changed) : changed(std::move(changed)) {}

    // The atlas is this many texels a side.
    static constexpr int side = 512;

    // The atlas texture, made on first use (a GL context must be current).
    void make();
    bool made() const { return gl_name != 0; }
    unsigned int texture() const { return gl_name; }
    // Texture coordinates of the white patch.
    const std::array<Point2f, 4>& white() const { return white_uv; }

    // Puts the texture's picture in the atlas if it fits; false when not,
    // with `unreadable` set when its file gave no picture at all.
    bool place(Texture& texture, bool& unreadable);
    // Where a point of a picture placed in the atlas lies in the atlas.
    static Point2f in_atlas(const Texture& texture, const Point2f& p) {
        return Point2f(texture.atlas_u + p.x * texture.atlas_du, texture.atlas_v + p.y * texture.atlas_dv);
    }
    // Shrinks a quad drawn straight over a rectangle of a picture to the
    // part of it that is not clear, a texel of margin kept; false when all
    // of it is clear (the quad would change no pixel).
    bool trim_to_seen(const Texture& texture, std::array<Point2f, 4>& corners, std::array<Point2f, 4>& uv);
    // Which of the atlas's texels are fully opaque.
    const Opacity& opacity() const;

    // Forgets everything; the caller deletes the texture.
    void reset();

private:
    bool space(int w, int h, int& x, int& y);

    std::function<void(unsigned int)> changed;
    unsigned int gl_name = 0;
    int shelf_x = 0, shelf_y = 0, shelf_height = 0;
    std::array<Point2f, 4> white_uv;
    // Which texels are fully opaque, and the sums of those that are not
    // over every rectangle from the first corner (made again when asked
    // after a change).
    std::vector<unsigned char> opaque_texels;
    mutable Opacity opaque;
    mutable bool sums_made = false;

    // Which texels of each atlas picture are not fully clear, and for the
    // texel rectangles quads have shown of it, the part of each that is
    // (x0, y0, x1, y1; empty when all of it is clear).
    struct Coverage {
        int w = 0, h = 0;
        std::vector<bool> seen;
        std::unordered_map<std::uint64_t, std::array<int, 4>> parts;
    };
    std::unordered_map<const Texture*, Coverage> coverage;
};

}  // namespace Varno
