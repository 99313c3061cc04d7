// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture that changes only now and then (a room's cells): built once,
// kept whole, and drawn a part at a time, so a frame costs what is on
// screen. A backend with buffer objects keeps its own copy in video memory
// until the layer is built again, which changes its generation.
//
// The quads sit on a grid of cells and are kept column by column, each
// column in row order (the order the room has always drawn its cells in),
// so the part of a column in view is one run of quads.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/video/renderables.h"
#include "engine/core/types.h"

namespace Varno {

// Columns x0 to x1 and rows y0 to y1 of a layer, both ends included; empty
// when x1 < x0 or y1 < y0.
struct Cell_Span {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    bool operator==(const Cell_Span&) const = default;
};

class Static_Layer {
public:
    // An upright rectangle in layer coordinates over a rectangle of its
    // texture (0: untextured), in one colour. It draws as the corners
    // upper-left, lower-left, lower-right, upper-right.
    struct Quad {
        Point2f upper_left, lower_right;
        Point2f uv_upper_left, uv_lower_right;
        Color color;
        Texture_ID texture = 0;
    };

    Static_Layer();

    // Starts again on a grid of columns x rows cells.
    void begin(int columns, int rows) { begin_part(0, 0, columns, rows); }
    // Starts again on a part of a larger grid: columns first_column onward,
    // rows first_row onward. Columns and rows are then counted as in the
    // whole grid everywhere (cells, runs, spans), so a grid can be kept as
    // pieces each drawn as the whole one would be.
    void begin_part(int first_column, int first_row, int columns, int rows);
    // The next quad, in the cell (column, row); cells come column by column
    // and in row order within a column, as they are drawn.
    void add(int column, int row, const Quad& quad);
    // Done adding: the layer has a new generation.
    void end();

    // The quads of one column from row y0 to row y1, as [first, last).
    std::pair<int, int> run(int column, int y0, int y1) const;
    // The span clipped to the grid.
    Cell_Span clip(const Cell_Span& span) const;
    // Bounds, in layer coordinates, of everything in columns x0 to x1 (all
    // their rows): lower corner of x0's, upper of x1's; empty ones count not.
    Rect2f bounds(int x0, int x1) const;

    const std::vector<Quad>& quads() const { return items; }
    int columns() const { return grid_columns; }
    int rows() const { return grid_rows; }
    int first_column() const { return column0; }
    int first_row() const { return row0; }
    // Unique to this layer among all layers made.
    std::uint64_t id() const { return layer_id; }
    // Unique to this build of it among all builds of any layer.
    std::uint64_t generation() const { return built; }
    // Every corner is a whole number no larger than this in size (negative
    // when some corner is not whole): what a backend needs to know to place
    // the layer by whole pixels exactly as quads one by one would be.
    float whole_extent() const { return extent; }
    // Every quad lies inside its own cell (x to x + 1, y to y + 1), so the
    // cells over a rectangle tell which quads can touch it.
    bool quads_in_cells() const { return in_cells; }

private:
    std::uint64_t layer_id;
    std::uint64_t built = 0;
    int grid_columns = 0, grid_rows = 0;
    int column0 = 0, row0 = 0;
    std::vector<Quad> items;
    // starts[column * rows + row]: the first quad in that cell or after it.
    std::vector<int> starts;
    // Per column: the union of its quads' rectangles (min x, min y, max x, max y).
    std::vector<std::array<float, 4>> column_box;
    std::size_t next_cell = 0;
    float extent = 0;
    bool in_cells = true;
};

}  // namespace Varno
