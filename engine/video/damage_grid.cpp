// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/damage_grid.h"

#include <algorithm>
#include <cmath>

namespace Varno {
namespace {

constexpr int tile_pixels = 32;
// At most this many rectangles are drawn again; more are merged. Each one
// draws the room's cell layer again with its own state, which costs more
// than the pixels a few bigger rectangles add (8 against 24: rooms about a
// fifth less CPU, a third of the GL calls). A frame without the layer (the
// title's turning sky, sparse over the whole window) draws less with more:
// 24 against 8 took a fifth off the title's CPU.
constexpr std::size_t most_rectangles_over_layer = 8;
constexpr std::size_t most_rectangles = 24;
// Past this share of the window a whole frame is drawn.
constexpr double most_damage = 0.7;

}  // namespace

bool Damage_Grid::hash(const std::vector<Step>& steps, const std::vector<Batch_Vertex>& vertices,
                       std::size_t steps_drawn, const Point2i& size) {
    // Only a frame wholly drawn now, from one clear of the whole frame.
    if (steps_drawn != 0 || steps.empty() || !steps.front().clear || steps.front().screen != size) return false;
    const int W = size.x, H = size.y;
    columns = (W + tile_pixels - 1) / tile_pixels;
    rows = (H + tile_pixels - 1) / tile_pixels;
    const std::size_t count = std::size_t(columns) * std::size_t(rows);
    const Step& clear = steps.front();
    const Color& c = clear.clear_color;
    const float colour[4] = {c.r, c.g, c.b, c.a};
    const std::uint64_t start = hash_bytes(0x243f6a8885a308d3ull, colour, sizeof colour);
    tiles.assign(count, start);
    // Black drawn over black shows as black whatever its alpha (the frame's
    // alpha is never shown, nor read by the blend).
    black.assign(count, c.r == 0 && c.g == 0 && c.b == 0);
    quad_boxes.assign(vertices.size() / 4, Box());
    const Box window{0, 0, W, H};
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // A clear past the start, or a step not of whole quads (a kind
        // this does not know how to hash): drawn whole.
        if (step.clear || (!step.layer && (step.count <= 0 || step.count % 4 != 0))) return false;
        const Scissor& s = step.scissor;
        Box port{std::max(window.x0, s.x), std::max(window.y0, s.top), std::min(window.x1, s.x + s.w),
                 std::min(window.y1, s.top + s.h)};
        if (port.empty()) continue;
        const std::uint64_t how =
            mix(mix(mix(0x13198a2e03707344ull, step.texture), step.additive ? 1 : 0), hash_bytes(0, &s, sizeof s));
        if (step.layer) {
            // A layer's part in view is one piece: its box and its hash.
            const Box box{std::max(port.x0, step.bounds[0]), std::max(port.y0, step.bounds[1]),
                          std::min(port.x1, step.bounds[2]), std::min(port.y1, step.bounds[3])};
            if (!box.empty()) piece(box, mix(how, step.hash), false);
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
            piece(box, hash_bytes(how, v, 4 * sizeof(Batch_Vertex)), black);
        }
    }
    return true;
}

void Damage_Grid::piece(const Box& box, std::uint64_t hash, bool only_black) {
    for (int ty = box.y0 / tile_pixels; ty <= (box.y1 - 1) / tile_pixels; ++ty)
        for (int tx = box.x0 / tile_pixels; tx <= (box.x1 - 1) / tile_pixels; ++tx) {
            const std::size_t t = std::size_t(ty) * std::size_t(columns) + std::size_t(tx);
            if (only_black && black[t]) continue;
            black[t] = 0;
            tiles[t] = mix(tiles[t], hash);
        }
}

bool Damage_Grid::plan(std::vector<Box>& out, bool kept_frame, const std::vector<Step>& steps,
                       const std::vector<Step>& kept_steps, const Point2i& size) const {
    out.clear();
    if (!kept_frame || !kept_valid || kept_tiles.size() != tiles.size()) return false;
    // A texture the kept frame drew with may show other texels now.
    for (const unsigned int name : changed_textures)
        for (const Step& step : kept_steps)
            if (!step.clear && step.texture == name) return false;
    // Runs of changed tiles in each row, a run under one of the same
    // columns joining it.
    std::vector<Box> open_runs;
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns;) {
            const std::size_t row = std::size_t(ty) * std::size_t(columns);
            if (tiles[row + std::size_t(tx)] == kept_tiles[row + std::size_t(tx)]) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < columns && tiles[row + std::size_t(end)] != kept_tiles[row + std::size_t(end)]) ++end;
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
    const std::size_t most = layer ? most_rectangles_over_layer : most_rectangles;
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
        b = {b.x0 * tile_pixels, b.y0 * tile_pixels, std::min(size.x, b.x1 * tile_pixels),
             std::min(size.y, b.y1 * tile_pixels)};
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
