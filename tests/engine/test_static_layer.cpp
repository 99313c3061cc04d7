// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/video/static_layer.h"

using namespace Varno;

namespace {
// A 3 x 4 grid: column 0 has rows 0 and 2, column 1 nothing, column 2 rows
// 1 (twice: two quads in one cell) and 3. Quad i's colour red is i.
Static_Layer sample_layer() {
    Static_Layer layer;
    layer.begin(3, 4);
    const std::pair<int, int> cells[] = {{0, 0}, {0, 2}, {2, 1}, {2, 1}, {2, 3}};
    float i = 0;
    for (const auto& [x, y] : cells) {
        const float fx = float(x), fy = float(y);
        layer.add(x, y, {{fx, fy}, {fx + 1, fy + 1}, {0, 0}, {1, 1}, Color(1, i++, 0, 0), 7});
    }
    layer.end();
    return layer;
}
}  // namespace

TEST(Static_Layer, ColumnRunsCoverTheRowsAsked) {
    const Static_Layer layer = sample_layer();
    ASSERT_EQ(layer.quads().size(), 5u);
    const struct {
        int column, y0, y1;
        std::pair<int, int> run;
    } cases[] = {
        {0, 0, 3, {0, 2}}, {0, 1, 3, {1, 2}},  {0, 0, 1, {0, 1}}, {0, 1, 1, {1, 1}},   // empty cell
        {1, 0, 3, {2, 2}},                                                             // empty column
        {2, 0, 3, {2, 5}}, {2, 1, 1, {2, 4}},  {2, 2, 3, {4, 5}}, {2, -5, 9, {2, 5}},  // clipped to the grid
        {3, 0, 3, {0, 0}}, {-1, 0, 3, {0, 0}}, {0, 3, 2, {0, 0}},                      // outside, or reversed
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer.run(c.column, c.y0, c.y1), c.run) << c.column << " " << c.y0 << ".." << c.y1;

    EXPECT_EQ(layer.clip({-2, 5, -1, 9}), (Cell_Span{0, 2, 0, 3}));
    EXPECT_TRUE(layer.clip({4, 6, 0, 3}).empty());
    // The columns' rectangles: column 1 adds nothing.
    EXPECT_EQ(layer.bounds(0, 1), Rect2f(Point2f(0, 0), Point2f(1, 3)));
    EXPECT_EQ(layer.bounds(1, 2), Rect2f(Point2f(2, 1), Point2f(3, 4)));
    EXPECT_EQ(layer.whole_extent(), 4);
}

TEST(Static_Layer, EveryBuildIsANewGenerationAndOrderIsKept) {
    Static_Layer layer = sample_layer();
    const Static_Layer other = sample_layer();
    EXPECT_NE(layer.id(), other.id());
    const std::uint64_t first = layer.generation();
    EXPECT_NE(first, other.generation());

    // A quad given after a later cell would land in the wrong run: it is left out.
    layer.begin(2, 2);
    layer.add(1, 0, {{1, 0}, {2, 1}, {0, 0}, {1, 1}, Color(), 7});
    layer.add(0, 1, {{0, 1}, {1, 2}, {0, 0}, {1, 1}, Color(), 7});
    layer.add(1, 1, {{1, 1.5f}, {2, 2}, {0, 0}, {1, 1}, Color(), 7});
    layer.end();
    EXPECT_NE(layer.generation(), first);
    EXPECT_EQ(layer.quads().size(), 2u);
    EXPECT_EQ(layer.run(1, 0, 1), std::make_pair(0, 2));
    EXPECT_EQ(layer.run(0, 0, 1), std::make_pair(0, 0));
    EXPECT_LT(layer.whole_extent(), 0) << "a corner at 1.5 is not whole";
}
