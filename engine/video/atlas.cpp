// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/atlas.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/video/gl_common.h"

namespace Varno {
namespace {
// Rows of an atlas picture; pictures larger than this on either side get a
// texture of their own.
constexpr int atlas_size = Gl_Atlas::side;
// With its border the largest picture takes 258 texels a side, so it still fits across an empty
// shelf of 512.
constexpr int atlas_largest = 256;
// The white patch untextured quads sample (any texel of it gives white).
constexpr int white_patch = 4;
}  // namespace

// Has to run before place, which uploads into gl_name and writes into opaque_texels. While a
// texture exists another call does nothing, so the shelves filled so far are kept.
void Gl_Atlas::make() {
    if (gl_name) return;
    std::vector<unsigned char> clear(std::size_t(atlas_size) * atlas_size * 4, 0);
    // The white patch in the first corner.
    for (int y = 0; y < white_patch; ++y) std::fill_n(&clear[std::size_t(y) * atlas_size * 4], white_patch * 4, 255);
    gl_name = make_gl_texture(atlas_size, atlas_size, clear.data());
    changed(gl_name);
    opaque_texels.assign(std::size_t(atlas_size) * atlas_size, 0);
    // opaque_texels mirrors the GL texture's alpha, so the patch is marked here too; otherwise
    // opacity would count it as clear.
    for (int y = 0; y < white_patch; ++y) std::fill_n(&opaque_texels[std::size_t(y) * atlas_size], white_patch, 1);
    sums_made = false;
    const float centre = (white_patch / 2.0f) / atlas_size;
    white_uv = {{{centre, centre}, {centre, centre}, {centre, centre}, {centre, centre}}};
    // The first shelf goes on to the right of the patch, and its starting height of 4 keeps the
    // next shelf below it, so no picture lands on the white texels.
    shelf_x = white_patch;
    shelf_y = 0;
    shelf_height = white_patch;
}

// The in_atlas flags of placed textures are not touched here, and place takes a set flag as work
// already done, so they must be cleared before those pictures can be placed again.
void Gl_Atlas::reset() {
    gl_name = 0;
    shelf_x = shelf_y = shelf_height = 0;
    white_uv = {};
    coverage.clear();
    opaque_texels.clear();
    sums_made = false;
}

// The sums cover the whole atlas, so they are made only when asked for after a change: many
// pictures placed in a row cost one pass. Before make and after reset the mask is empty and the
// answer has size 0, for which solid is false everywhere.
const Opacity& Gl_Atlas::opacity() const {
    if (!sums_made) {
        if (opaque_texels.empty())
            opaque = Opacity();
        else
            opaque.make_from_mask(opaque_texels, atlas_size, atlas_size);
        sums_made = true;
    }
    return opaque;
}

void Opacity::make(const unsigned char* rgba, int width, int height) {
    std::vector<unsigned char> mask(std::size_t(std::max(0, width)) * std::size_t(std::max(0, height)));
    // Only alpha 255 counts as opaque; 254 already does not.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = rgba[i * 4 + 3] == 255;
    make_from_mask(mask, width, height);
}

void Opacity::make_from_mask(const std::vector<unsigned char>& opaque, int width, int height) {
    w = std::max(0, width);
    h = std::max(0, height);
    // The extra first row and column stay 0, so a rectangle touching the left or top edge needs no
    // special case.
    const std::size_t row = std::size_t(w) + 1;
    sums.assign(row * (std::size_t(h) + 1), 0);
    for (std::size_t y = 0; y < std::size_t(h); ++y)
        for (std::size_t x = 0; x < std::size_t(w); ++x)
            sums[(y + 1) * row + x + 1] = sums[y * row + x + 1] + sums[(y + 1) * row + x] - sums[y * row + x] +
                                          (opaque[y * std::size_t(w) + x] ? 0 : 1);
}

bool Opacity::solid(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > w || y1 > h || x0 >= x1 || y0 >= y1) return false;
    const std::size_t row = std::size_t(w) + 1;
    const auto at = [&](int x, int y) { return sums[std::size_t(y) * row + std::size_t(x)]; };
    // Counts the texels that are not opaque from four corner sums. In a 2 x 2 picture where only
    // (1, 1) is not opaque, the right column gives 1 - 0 - 0 + 0 = 1, not solid, and the left
    // column gives 0, solid.
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) == 0;
}

// Finds room on the current shelf, or opens a new one under its tallest picture. What was left of
// the old shelf is not used again, and a new shelf stays open even if this picture turns out too
// tall, so a lower one may still fit.
bool Gl_Atlas::space(int w, int h, int& x, int& y) {
    if (shelf_x + w > atlas_size) {
        shelf_y += shelf_height;
        shelf_x = 0;
        shelf_height = 0;
    }
    if (shelf_y + h > atlas_size) return false;
    x = shelf_x;
    y = shelf_y;
    shelf_x += w;
    shelf_height = std::max(shelf_height, h);
    return true;
}

// Reads the picture, finds room, uploads it with its border, then records its opacity, coverage
// and place. The texture is written to only after the last step that can return false, so a
// refused one is unchanged.
bool Gl_Atlas::place(Texture& texture, bool& unreadable) {
    unreadable = false;
    if (texture.in_atlas) return true;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels = texture_pixels(texture.path, texture.placeholder, w, h);
    if (pixels.empty()) {
        unreadable = true;
        return false;
    }
    if (w > atlas_largest || h > atlas_largest) return false;
    int x = 0, y = 0;
    if (!space(w + 2, h + 2, x, y)) return false;
    // The border repeats the picture's edge pixels.
    const int bw = w + 2, bh = h + 2;
    std::vector<unsigned char> bordered(std::size_t(bw) * std::size_t(bh) * 4);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            // For a picture 30 wide, bx 0 and 1 both read column 0, and bx 30 and 31 both read
            // column 29.
            const int sx = std::clamp(bx - 1, 0, w - 1), sy = std::clamp(by - 1, 0, h - 1);
            std::copy_n(&pixels[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4], 4,
                        &bordered[(std::size_t(by) * std::size_t(bw) + std::size_t(bx)) * 4]);
        }
    changed(gl_name);
    glBindTexture(GL_TEXTURE_2D, gl_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, bordered.data());
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx)
            opaque_texels[std::size_t(y + by) * atlas_size + std::size_t(x + bx)] =
                bordered[(std::size_t(by) * std::size_t(bw) + std::size_t(bx)) * 4 + 3] == 255;
    sums_made = false;
    // Kept under the texture's address, so trim_to_seen finds it only while the Texture object
    // stays where it is.
    Coverage& seen = coverage[&texture];
    seen.w = w;
    seen.h = h;
    seen.seen.resize(std::size_t(w) * std::size_t(h));
    // Any alpha above 0 counts as seen, unlike the opaque mask, which wants 255: a half-clear
    // texel is seen but not opaque.
    for (std::size_t i = 0; i < seen.seen.size(); ++i) seen.seen[i] = pixels[i * 4 + 3] != 0;
    texture.in_atlas = true;
    texture.width = w;
    texture.height = h;
    // The + 1 steps over the border. A 30 x 20 picture placed at x = 4, y = 0 gets atlas_u = 5 /
    // 512 and atlas_du = 30 / 512, and the next one on the shelf starts at x = 36.
    texture.atlas_u = float(x + 1) / atlas_size;
    texture.atlas_v = float(y + 1) / atlas_size;
    texture.atlas_du = float(w) / atlas_size;
    texture.atlas_dv = float(h) / atlas_size;
    return true;
}

// Here the coordinates run from 0 to 1 over the picture itself, not the atlas, so this comes
// before in_atlas is applied. Where trimming does not apply, the quad is left as it was and the
// answer is true: draw it.
bool Gl_Atlas::trim_to_seen(const Texture& texture, std::array<Point2f, 4>& c, std::array<Point2f, 4>& t) {
    const auto found = coverage.find(&texture);
    if (found == coverage.end()) return true;
    Coverage& seen = found->second;
    // Only a rectangle over a rectangle of whole texels, corners in the
    // order upper-left, lower-left, lower-right, upper-right, not flipped.
    const bool straight = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y &&
                          t[0].x == t[1].x && t[2].x == t[3].x && t[0].y == t[3].y && t[1].y == t[2].y &&
                          c[0].x < c[2].x && c[0].y < c[2].y && t[0].x < t[2].x && t[0].y < t[2].y;
    if (!straight) return true;
    const float fx0 = t[0].x * float(seen.w), fx1 = t[2].x * float(seen.w);
    const float fy0 = t[0].y * float(seen.h), fy1 = t[2].y * float(seen.h);
    const int x0 = int(fx0), x1 = int(fx1), y0 = int(fy0), y1 = int(fy1);
    // A quad cutting through texels is left alone: on a picture 30 wide, 0.5 gives texel 15, but
    // 0.25 gives 7.5.
    if (float(x0) != fx0 || float(x1) != fx1 || float(y0) != fy0 || float(y1) != fy1) return true;
    const std::uint64_t key =
        std::uint64_t(x0) | std::uint64_t(y0) << 16 | std::uint64_t(x1) << 32 | std::uint64_t(y1) << 48;
    auto part = seen.parts.find(key);
    if (part == seen.parts.end()) {
        // Starts inside out, so that the first seen texel sets all four sides. If none is seen it
        // stays that way, and the test below reads it as all clear.
        std::array<int, 4> box{x1, y1, x0, y0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (seen.seen[std::size_t(y) * std::size_t(seen.w) + std::size_t(x)]) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
                }
        if (box[0] < box[2])
            box = {std::max(x0, box[0] - 1), std::max(y0, box[1] - 1), std::min(x1, box[2] + 1),
                   std::min(y1, box[3] + 1)};
        // The all-clear result is kept as well, so the texels of a rectangle are scanned once
        // however often it is drawn.
        part = seen.parts.emplace(key, box).first;
    }
    const auto& [bx0, by0, bx1, by1] = part->second;
    if (bx0 >= bx1) return false;
    if (bx0 == x0 && by0 == y0 && bx1 == x1 && by1 == y1) return true;
    // The same mapping from texels to pixels, over the smaller rectangle.
    const float kx = (c[2].x - c[0].x) / float(x1 - x0), ky = (c[2].y - c[0].y) / float(y1 - y0);
    const float px0 = c[0].x + float(bx0 - x0) * kx, px1 = c[0].x + float(bx1 - x0) * kx;
    const float py0 = c[0].y + float(by0 - y0) * ky, py1 = c[0].y + float(by1 - y0) * ky;
    c = {{{px0, py0}, {px0, py1}, {px1, py1}, {px1, py0}}};
    const float u0 = float(bx0) / float(seen.w), u1 = float(bx1) / float(seen.w);
    const float v0 = float(by0) / float(seen.h), v1 = float(by1) / float(seen.h);
    t = {{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}}};
    return true;
}

}  // namespace Varno
