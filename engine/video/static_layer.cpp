// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/static_layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Varno {
namespace {
// Keeps the quads of a grid in one array ordered by cell, with an index of where each cell starts,
// so rows of one column are one range. begin_part() resets it, add() fills the array, index and
// column boxes in cell order, and end() completes the index, which run() relies on. Both counters
// are raised before use, so 0 stays the generation of a layer never built.
std::atomic<std::uint64_t> layers_made{0};
std::atomic<std::uint64_t> builds_made{0};

constexpr float none = std::numeric_limits<float>::infinity();
}  // namespace

Static_Layer::Static_Layer() : layer_id(++layers_made) {}

void Static_Layer::begin_part(int first_column, int first_row, int columns, int rows) {
    column0 = first_column;
    row0 = first_row;
    grid_columns = std::max(columns, 0);
    grid_rows = std::max(rows, 0);
    items.clear();
    // One entry more than there are cells: a cell ends where the next starts, and the last needs
    // an end too.
    starts.assign(std::size_t(grid_columns) * std::size_t(grid_rows) + 1, 0);
    // Inverted infinite boxes, so the first quad's corners replace them in min and max.
    column_box.assign(std::size_t(grid_columns), {none, none, -none, -none});
    next_cell = 0;
    extent = 0;
    in_cells = true;
}

void Static_Layer::add(int grid_column, int grid_row, const Quad& quad) {
    const int column = grid_column - column0, row = grid_row - row0;
    if (column < 0 || column >= grid_columns || row < 0 || row >= grid_rows) return;
    const std::size_t cell = std::size_t(column) * std::size_t(grid_rows) + std::size_t(row);
    // Out of order it would land in the wrong run: dropped.
    if (next_cell > cell + 1) return;
    // Skipped cells get the same start as this one and so are empty. With one quad in cell 0 and
    // the next in cell 2, starts becomes 0, 1, 1; another quad in cell 2 changes nothing.
    for (; next_cell <= cell; ++next_cell) starts[next_cell] = int(items.size());
    items.push_back(quad);
    const float fx = float(grid_column), fy = float(grid_row);
    // Written as a negated test so that a NaN corner counts as outside.
    if (!(quad.upper_left.x >= fx && quad.upper_left.y >= fy && quad.lower_right.x <= fx + 1 &&
          quad.lower_right.y <= fy + 1))
        in_cells = false;
    auto& box = column_box[std::size_t(column)];
    box = {std::min(box[0], quad.upper_left.x), std::min(box[1], quad.upper_left.y),
           std::max(box[2], quad.lower_right.x), std::max(box[3], quad.lower_right.y)};
    // Once -1, it stays so until the next begin_part().
    if (extent >= 0)
        for (const float v : {quad.upper_left.x, quad.upper_left.y, quad.lower_right.x, quad.lower_right.y}) {
            if (v != std::trunc(v) || !std::isfinite(v)) {
                extent = -1;
                break;
            }
            extent = std::max(extent, std::fabs(v));
        }
}

void Static_Layer::end() {
    for (; next_cell < starts.size(); ++next_cell) starts[next_cell] = int(items.size());
    built = ++builds_made;
}

Cell_Span Static_Layer::clip(const Cell_Span& span) const {
    Cell_Span c{std::max(span.x0, column0), std::min(span.x1, column0 + grid_columns - 1), std::max(span.y0, row0),
                std::min(span.y1, row0 + grid_rows - 1)};
    return c.empty() ? Cell_Span{} : c;
}

std::pair<int, int> Static_Layer::run(int column, int y0, int y1) const {
    const Cell_Span c = clip({column, column, y0, y1});
    if (c.empty() || starts.size() < 2) return {0, 0};
    const std::size_t base = std::size_t(c.x0 - column0) * std::size_t(grid_rows);
    // With 4 rows from row 0, rows 1 to 2 of the second column give base 4 and the range starts[5]
    // to starts[7].
    return {starts[base + std::size_t(c.y0 - row0)], starts[base + std::size_t(c.y1 - row0) + 1]};
}

Rect2f Static_Layer::bounds(int x0, int x1) const {
    std::array<float, 4> box{none, none, -none, -none};
    for (int x = std::max(x0, column0); x <= std::min(x1, column0 + grid_columns - 1); ++x) {
        const auto& b = column_box[std::size_t(x - column0)];
        box = {std::min(box[0], b[0]), std::min(box[1], b[1]), std::max(box[2], b[2]), std::max(box[3], b[3])};
    }
    // Still inverted when no column in range holds a quad.
    if (box[0] > box[2]) return {{0, 0}, {0, 0}};
    return {{box[0], box[1]}, {box[2], box[3]}};
}

}  // namespace Varno
