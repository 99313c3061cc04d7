// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/damage_grid.h"

#include <algorithm>
#include <cmath>

namespace Varno {
namespace {

// At most this many rectangles are drawn again; more are merged. Each one
// draws the room's cell layer again with its own state, which costs more
// than the pixels a few bigger rectangles add (8 against 24: rooms about a
// fifth less CPU, a third of the GL calls). A frame without the layer (the
// title's turning sky, sparse over the whole window) draws less with more:
// 24 against 8 took a fifth off the title's CPU.
constexpr std::size_t most_rectangles_over_layer = 8;
constexpr std::size_t most_rectangles = 24;
// A scrolled frame draws again what stays in the window (the sky through
// the walls' windows, the lights) in many small places: merged into eight
// rectangles that was half the window again; 48 took the hangar's scrolling
// frames from 5.6 to 3.9 ms of CPU (24: 4.0).
constexpr std::size_t most_rectangles_scrolled = 48;
// Past this share of the window a whole frame is drawn.
constexpr double most_damage = 0.7;

}  // namespace

namespace {

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Whether a quad moved by whole pixels covers and samples exactly the moved
// pixels and texels, so that its picture can be copied from where it was:
// an upright rectangle with whole corners and one colour, untextured or
// over whole texels of the atlas, each texel a whole number of pixels wide
// and high (no pixel's centre then samples on a texel's edge, where the
// rasterizer's rounding could go either way at another place).
bool moves_exactly(const Batch_Vertex* v, unsigned int texture, const Frame_Scroll& scroll) {
    constexpr float most = 1 << 22;
    const float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    const float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    if (!(x0 >= -most && x1 <= most && y0 >= -most && y1 <= most) || x0 == x1 || y0 == y1) return false;
    if (std::floor(x0) != x0 || std::floor(x1) != x1 || std::floor(y0) != y0 || std::floor(y1) != y1) return false;
    float u_left = 0, u_right = 0, v_top = 0, v_bottom = 0;
    for (int k = 0; k < 4; ++k) {
        if ((v[k].x != x0 && v[k].x != x1) || (v[k].y != y0 && v[k].y != y1)) return false;
        if (v[k].r != v[0].r || v[k].g != v[0].g || v[k].b != v[0].b || v[k].a != v[0].a) return false;
        (v[k].x == x0 ? u_left : u_right) = v[k].u;
        (v[k].y == y0 ? v_top : v_bottom) = v[k].v;
    }
    // The texture coordinates follow the corners: u by x alone, v by y.
    for (int k = 0; k < 4; ++k)
        if (v[k].u != (v[k].x == x0 ? u_left : u_right) || v[k].v != (v[k].y == y0 ? v_top : v_bottom)) return false;
    if (texture == 0) return true;
    if (texture != scroll.atlas || scroll.atlas_size <= 0) return false;
    const auto whole_texels = [&](float t0, float t1, float pixels) {
        if (t0 == t1) return true;  // one texel throughout (the white patch)
        const double size = scroll.atlas_size;
        const double a = double(t0) * size, b = double(t1) * size;
        const double texels = std::fabs(b - a);
        const double n = std::round(texels);
        constexpr double near = 1e-3;
        if (n < 1 || std::fabs(texels - n) > near || std::fabs(a - std::round(a)) > near) return false;
        return long(pixels) % long(n) == 0;
    };
    return whole_texels(u_left, u_right, x1 - x0) && whole_texels(v_top, v_bottom, y1 - y0);
}

}  // namespace

Box Damage_Grid::tile_in_view(int column, int row) const {
    const int x = (first_tile.x + column) * tile_pixels - offset.x, y = (first_tile.y + row) * tile_pixels - offset.y;
    return {std::max(0, x), std::max(0, y), std::min(frame_size.x, x + tile_pixels),
            std::min(frame_size.y, y + tile_pixels)};
}

bool Damage_Grid::hash(const std::vector<Step>& steps, const std::vector<Batch_Vertex>& vertices,
                       std::size_t steps_drawn, const Point2i& size, const Frame_Scroll& scroll) {
    // Only a frame wholly drawn now, from one clear of the whole frame.
    if (steps_drawn != 0 || steps.empty() || !steps.front().clear || steps.front().screen != size) return false;
    const int W = size.x, H = size.y;
    frame_size = size;
    offset = scroll.offset;
    first_tile = {floor_div(offset.x, tile_pixels), floor_div(offset.y, tile_pixels)};
    columns = floor_div(offset.x + W - 1, tile_pixels) - first_tile.x + 1;
    rows = floor_div(offset.y + H - 1, tile_pixels) - first_tile.y + 1;
    const std::size_t count = std::size_t(columns) * std::size_t(rows);
    const Step& clear = steps.front();
    const Color& c = clear.clear_color;
    const float colour[4] = {c.r, c.g, c.b, c.a};
    const std::uint64_t start = hash_bytes(0x243f6a8885a308d3ull, colour, sizeof colour);
    // Each tile starts with the world's pixels of it the frame shows: a
    // tile the window cuts is the same picture only where it cuts it the
    // same.
    tiles.resize(count);
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx) {
            const Box in_view = tile_in_view(tx, ty);
            std::uint64_t h = start;
            for (const int v :
                 {in_view.x0 + offset.x, in_view.y0 + offset.y, in_view.x1 + offset.x, in_view.y1 + offset.y})
                h = mix(h, std::uint64_t(std::int64_t(v)));
            tiles[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)] = h;
        }
    // Black drawn over black shows as black whatever its alpha (the frame's
    // alpha is never shown, nor read by the blend).
    black.assign(count, c.r == 0 && c.g == 0 && c.b == 0);
    quad_boxes.assign(vertices.size() / 4, Box());
    const Box window{0, 0, W, H};
    const auto nothing_more = [](const Box&) { return std::uint64_t(0); };
    // The layers laid over what comes before them (a layer that adds
    // light hides nothing).
    std::vector<std::size_t> covering_layers;
    if (scroll.layer_hides)
        for (std::size_t i = 1; i < steps.size(); ++i)
            if (steps[i].layer && !steps[i].additive) covering_layers.push_back(i);
    const auto hidden = [&](std::size_t step, const Box& box) {
        for (auto j = std::upper_bound(covering_layers.begin(), covering_layers.end(), step);
             j != covering_layers.end(); ++j) {
            const Step& layer = steps[*j];
            const Scissor& s = layer.scissor;
            if (box.x0 >= s.x && box.y0 >= s.top && box.x1 <= s.x + s.w && box.y1 <= s.top + s.h &&
                box.x0 >= layer.bounds[0] && box.y0 >= layer.bounds[1] && box.x1 <= layer.bounds[2] &&
                box.y1 <= layer.bounds[3] && scroll.layer_hides(layer, box))
                return true;
        }
        return false;
    };
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // A clear past the start, or a step not of whole quads (a kind
        // this does not know how to hash): drawn whole.
        if (step.clear || (!step.layer && (step.count <= 0 || step.count % 4 != 0))) return false;
        const Scissor& s = step.scissor;
        Box port{std::max(window.x0, s.x), std::max(window.y0, s.top), std::min(window.x1, s.x + s.w),
                 std::min(window.y1, s.top + s.h)};
        if (port.empty()) continue;
        // The scissor is not hashed here: what it cuts of each tile is (in
        // piece), so a tile inside it in both frames matches.
        const std::uint64_t how = mix(mix(0x13198a2e03707344ull, step.texture), step.additive ? 1 : 0);
        if (step.layer) {
            // A layer's part in view: its box, and for each tile the cells
            // of the layer over it, where they are in the world.
            const Box box{std::max(port.x0, step.bounds[0]), std::max(port.y0, step.bounds[1]),
                          std::min(port.x1, step.bounds[2]), std::min(port.y1, step.bounds[3])};
            if (box.empty()) continue;
            std::uint64_t h = mix(how, 0x5be0cd19137e2179ull);
            for (const std::int64_t v :
                 {std::int64_t(step.layer), std::int64_t(step.generation), std::int64_t(step.scale),
                  std::int64_t(step.texture), std::int64_t(step.offset.x) + offset.x,
                  std::int64_t(step.offset.y) + offset.y})
                h = mix(h, std::uint64_t(v));
            // A layer whose texels may not move exactly with it stays where
            // the window has it.
            if (!step.shifts_exactly)
                h = mix(mix(h, std::uint64_t(std::int64_t(offset.x))), std::uint64_t(std::int64_t(offset.y)));
            const int k = std::max(1, step.scale);
            piece(box, port, h, false, [&](const Box& part) {
                const int x0 = std::max(step.span.x0, floor_div(part.x0 - step.offset.x, k));
                const int x1 = std::min(step.span.x1, floor_div(part.x1 - 1 - step.offset.x, k));
                const int y0 = std::max(step.span.y0, floor_div(part.y0 - step.offset.y, k));
                const int y1 = std::min(step.span.y1, floor_div(part.y1 - 1 - step.offset.y, k));
                if (x1 < x0 || y1 < y0) return std::uint64_t(0x9e3779b97f4a7c15ull);
                std::uint64_t cells = 0;
                for (const int v : {x0, x1, y0, y1}) cells = mix(cells, std::uint64_t(std::int64_t(v)));
                return cells;
            });
            continue;
        }
        for (int q = step.first; q + 4 <= step.first + step.count; q += 4) {
            const Batch_Vertex* v = &vertices[std::size_t(q)];
            constexpr float far = 1 << 24;
            float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
            bool black = true, near = true;
            for (int k = 0; k < 4; ++k) {
                near = near && v[k].x >= -far && v[k].x <= far && v[k].y >= -far && v[k].y <= far;
                x0 = std::min(x0, v[k].x);
                x1 = std::max(x1, v[k].x);
                y0 = std::min(y0, v[k].y);
                y1 = std::max(y1, v[k].y);
                black = black && v[k].r == 0 && v[k].g == 0 && v[k].b == 0;
            }
            // A pixel is drawn when its centre is inside; a pixel of margin
            // covers any rounding. Far or broken corners may touch it all.
            Box box = port;
            if (near)
                box = {std::max(port.x0, int(std::floor(x0)) - 1), std::max(port.y0, int(std::floor(y0)) - 1),
                       std::min(port.x1, int(std::ceil(x1)) + 1), std::min(port.y1, int(std::ceil(y1)) + 1)};
            if (box.empty()) continue;
            quad_boxes[std::size_t(q / 4)] = box;
            if (near && !covering_layers.empty() && hidden(i, box)) continue;
            std::uint64_t h;
            if (near && moves_exactly(v, step.texture, scroll)) {
                // Where it is in the world.
                h = mix(how, 0x3c6ef372fe94f82bull);
                for (int k = 0; k < 4; ++k) {
                    h = mix(h, std::uint64_t(std::int64_t(v[k].x) + offset.x));
                    h = mix(h, std::uint64_t(std::int64_t(v[k].y) + offset.y));
                    h = hash_bytes(h, &v[k].u, 6 * sizeof(float));
                }
            } else {
                // Where it is in the window, and only while the frame lies
                // where it did.
                h = mix(mix(hash_bytes(how, v, 4 * sizeof(Batch_Vertex)), std::uint64_t(std::int64_t(offset.x))),
                        std::uint64_t(std::int64_t(offset.y)));
            }
            piece(box, port, h, black, nothing_more);
        }
    }
    return true;
}

template <typename Per_Tile>
void Damage_Grid::piece(const Box& box, const Box& port, std::uint64_t hash, bool only_black,
                        const Per_Tile& per_tile) {
    const int tx0 = floor_div(box.x0 + offset.x, tile_pixels) - first_tile.x;
    const int tx1 = floor_div(box.x1 - 1 + offset.x, tile_pixels) - first_tile.x;
    const int ty0 = floor_div(box.y0 + offset.y, tile_pixels) - first_tile.y;
    const int ty1 = floor_div(box.y1 - 1 + offset.y, tile_pixels) - first_tile.y;
    for (int ty = std::max(0, ty0); ty <= std::min(rows - 1, ty1); ++ty)
        for (int tx = std::max(0, tx0); tx <= std::min(columns - 1, tx1); ++tx) {
            const std::size_t t = std::size_t(ty) * std::size_t(columns) + std::size_t(tx);
            if (only_black && black[t]) continue;
            black[t] = 0;
            const Box in_view = tile_in_view(tx, ty);
            const Box part{std::max(in_view.x0, port.x0), std::max(in_view.y0, port.y0), std::min(in_view.x1, port.x1),
                           std::min(in_view.y1, port.y1)};
            std::uint64_t h = mix(hash, per_tile(part));
            // The scissor cuts this tile: where, in the world.
            if (part.x0 != in_view.x0 || part.y0 != in_view.y0 || part.x1 != in_view.x1 || part.y1 != in_view.y1)
                for (const int v : {part.x0 + offset.x, part.y0 + offset.y, part.x1 + offset.x, part.y1 + offset.y})
                    h = mix(h, std::uint64_t(std::int64_t(v)));
            tiles[t] = mix(tiles[t], h);
        }
}

bool Damage_Grid::plan(std::vector<Box>& out, bool kept_frame, const std::vector<Step>& steps,
                       const std::vector<Step>& kept_steps, const Point2i& size) const {
    out.clear();
    if (!kept_frame || !kept_valid || kept_tiles.size() != std::size_t(kept_columns) * std::size_t(kept_rows))
        return false;
    // A texture the kept frame drew with may show other texels now.
    for (const unsigned int name : changed_textures)
        for (const Step& step : kept_steps)
            if (!step.clear && step.texture == name) return false;
    // A tile is the kept frame's when the kept frame showed the same tile
    // of the world (it moves in the window as the frame scrolls) alike.
    const auto changed = [&](int tx, int ty) {
        const int kx = first_tile.x + tx - kept_first.x, ky = first_tile.y + ty - kept_first.y;
        if (kx < 0 || ky < 0 || kx >= kept_columns || ky >= kept_rows) return true;
        return tiles[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)] !=
               kept_tiles[std::size_t(ky) * std::size_t(kept_columns) + std::size_t(kx)];
    };
    // Runs of changed tiles in each row, a run under one of the same
    // columns joining it.
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns;) {
            if (!changed(tx, ty)) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < columns && changed(end, ty)) ++end;
            const auto above = std::find_if(out.begin(), out.end(),
                                            [&](const Box& b) { return b.x0 == tx && b.x1 == end && b.y1 == ty; });
            if (above != out.end())
                above->y1 = ty + 1;
            else
                out.push_back({tx, ty, end, ty + 1});
            tx = end;
        }
    }
    // Too many: each time the two that grow least together (of neighbours
    // in row order, which are the likely ones) become one.
    const bool layer = std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.layer; });
    const std::size_t most = shift() != Point2i(0, 0) ? most_rectangles_scrolled
                             : layer                  ? most_rectangles_over_layer
                                                      : most_rectangles;
    while (out.size() > most) {
        std::size_t best_i = 0, best_j = 1;
        long best = 0;
        bool found = false;
        constexpr std::size_t reach = 8;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size() && j <= i + reach; ++j) {
                const Box& a = out[i];
                const Box& b = out[j];
                const Box u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                const long grown = u.area() - a.area() - b.area();
                if (!found || grown < best) {
                    found = true;
                    best = grown;
                    best_i = i;
                    best_j = j;
                }
            }
        Box& a = out[best_i];
        const Box& b = out[best_j];
        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        out.erase(out.begin() + long(best_j));
    }
    long area = 0;
    for (Box& b : out) {
        b = {std::max(0, (first_tile.x + b.x0) * tile_pixels - offset.x),
             std::max(0, (first_tile.y + b.y0) * tile_pixels - offset.y),
             std::min(size.x, (first_tile.x + b.x1) * tile_pixels - offset.x),
             std::min(size.y, (first_tile.y + b.y1) * tile_pixels - offset.y)};
        area += b.area();
    }
    return double(area) <= most_damage * double(size.x) * double(size.y);
}

void Damage_Grid::plan_runs(const std::vector<Box>& boxes, const std::vector<Step>& steps,
                            const std::vector<Batch_Vertex>& vertices, std::vector<int>& layer_firsts,
                            std::vector<int>& layer_counts) {
    // The quads over each rectangle in frame order, copied together (the
    // driver copies a draw's whole span of vertices), and neighbours alike
    // made one draw; each keeps its own scissor within the rectangle.
    std::vector<Batch_Vertex>& copy = copied;
    std::vector<Redraw_Run>& runs = run_list;
    copy.clear();
    runs.clear();
    for (const Box& r : boxes) {
        runs.push_back({r, 0, 0, 0, -1});
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const Step& step = steps[i];
            const Scissor& s = step.scissor;
            const Box clip{std::max(r.x0, s.x), std::max(r.y0, s.top), std::min(r.x1, s.x + s.w),
                           std::min(r.y1, s.top + s.h)};
            if (clip.empty()) continue;
            if (step.layer) {
                const auto& b = step.bounds;
                if (!(b[0] < r.x1 && b[2] > r.x0 && b[1] < r.y1 && b[3] > r.y0)) continue;
                if (!step.source || !step.source->quads_in_cells()) {
                    runs.push_back({clip, step.texture, step.runs_first, step.runs_count, int(i)});
                    continue;
                }
                // Only the cells over the rectangle.
                const auto cell_of = [&](int pixel, int offset) {
                    return int(std::floor(float(pixel - offset) / float(step.scale)));
                };
                const int x0 = std::max(step.span.x0, cell_of(clip.x0, step.offset.x));
                const int x1 = std::min(step.span.x1, cell_of(clip.x1 - 1, step.offset.x));
                const int y0 = std::max(step.span.y0, cell_of(clip.y0, step.offset.y));
                const int y1 = std::min(step.span.y1, cell_of(clip.y1 - 1, step.offset.y));
                const int first = int(layer_firsts.size());
                for (int x = x0; x <= x1 && y0 <= y1; ++x) {
                    const auto [a, e] = step.source->run(x, y0, y1);
                    if (a == e) continue;
                    layer_firsts.push_back(a * 4);
                    layer_counts.push_back((e - a) * 4);
                }
                if (int(layer_firsts.size()) > first)
                    runs.push_back({clip, step.texture, first, int(layer_firsts.size()) - first, int(i)});
                continue;
            }
            for (int q = step.first; q + 4 <= step.first + step.count; q += 4) {
                const Box& b = quad_boxes[std::size_t(q / 4)];
                if (b.empty() || b.x1 <= r.x0 || b.x0 >= r.x1 || b.y1 <= r.y0 || b.y0 >= r.y1) continue;
                const Redraw_Run& last = runs.back();
                if (last.count == 0 || last.layer_step >= 0 || last.texture != step.texture ||
                    last.additive != step.additive || last.scissor.x0 != clip.x0 || last.scissor.y0 != clip.y0 ||
                    last.scissor.x1 != clip.x1 || last.scissor.y1 != clip.y1)
                    runs.push_back({clip, step.texture, int(copy.size()), 0, -1, step.additive});
                runs.back().count += 4;
                copy.insert(copy.end(), vertices.begin() + q, vertices.begin() + q + 4);
            }
        }
    }
}

}  // namespace Varno
