// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The damage grid's plan, without GL: which rectangles of a frame are drawn
// again against the frame kept before it, and when the whole frame is.
#include <gtest/gtest.h>

#include <vector>

#include "engine/video/damage_grid.h"

using namespace Varno;

namespace {
const Point2i size{256, 128};  // 8 x 4 tiles

// A frame: a black clear of the whole of it, then one run of white
// untextured quads, each a box of pixels.
struct Frame {
    std::vector<Step> steps;
    std::vector<Batch_Vertex> vertices;
    explicit Frame(const std::vector<Box>& quads, Color clear = Color(1, 0, 0, 0), Color quad = Color(1, 1, 1, 1)) {
        Step c;
        c.clear = true;
        c.clear_color = clear;
        c.screen = size;
        steps.push_back(c);
        Step run;
        run.scissor = {0, 0, 0, size.x, size.y};
        run.first = 0;
        for (const Box& b : quads) {
            const float x0 = float(b.x0), y0 = float(b.y0), x1 = float(b.x1), y1 = float(b.y1);
            for (const auto& [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
                vertices.push_back({x, y, 0, 0, quad.r, quad.g, quad.b, quad.a});
            run.count += 4;
        }
        if (run.count) steps.push_back(run);
    }
};

// Hashes `before` and keeps it, then plans `after` against it.
bool plan(Damage_Grid& grid, const Frame& before, const Frame& after, std::vector<Box>& boxes) {
    EXPECT_TRUE(grid.hash(before.steps, before.vertices, 0, size));
    grid.keep(true);
    EXPECT_TRUE(grid.hash(after.steps, after.vertices, 0, size));
    return grid.plan(boxes, true, after.steps, before.steps, size);
}

bool covers(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
    return false;
}
}  // namespace

TEST(Damage_Grid, AMovedQuadRedrawsWhereItWasAndIsAndNothingElse) {
    Damage_Grid grid;
    std::vector<Box> boxes;
    ASSERT_TRUE(plan(grid, Frame({{40, 40, 50, 50}, {200, 10, 210, 20}}),
                     Frame({{100, 40, 110, 50}, {200, 10, 210, 20}}), boxes));
    ASSERT_FALSE(boxes.empty());
    // Old and new place (a pixel of margin each side), in whole tiles.
    for (const auto& [x, y] : {std::pair{39, 39}, {50, 50}, {99, 39}, {110, 50}}) EXPECT_TRUE(covers(boxes, x, y));
    // The quad that stayed, and tiles far from both, are left alone.
    for (const auto& [x, y] : {std::pair{205, 15}, {5, 120}, {250, 120}}) EXPECT_FALSE(covers(boxes, x, y));
    for (const Box& b : boxes) {
        EXPECT_EQ(b.x0 % Damage_Grid::tile_pixels, 0);
        EXPECT_EQ(b.y0 % Damage_Grid::tile_pixels, 0);
    }
}

TEST(Damage_Grid, TheSameFrameNeedsNothingAndBlackOverBlackChangesNothing) {
    Damage_Grid grid;
    std::vector<Box> boxes;
    const Frame frame({{10, 10, 20, 20}});
    EXPECT_TRUE(plan(grid, frame, frame, boxes));
    EXPECT_TRUE(boxes.empty());
    Damage_Grid dark;
    const Frame with_black = [] {
        Frame f({{10, 10, 20, 20}});
        // A half-clear black quad over the black clear shows nothing.
        Frame b({{100, 100, 120, 120}}, Color(1, 0, 0, 0), Color(0.5f, 0, 0, 0));
        Step run = b.steps[1];
        run.first = int(f.vertices.size());
        f.vertices.insert(f.vertices.end(), b.vertices.begin(), b.vertices.end());
        f.steps.push_back(run);
        return f;
    }();
    EXPECT_TRUE(plan(dark, frame, with_black, boxes));
    EXPECT_TRUE(boxes.empty());
}

TEST(Damage_Grid, TheWholeFrameIsDrawnWhenThePlanCannotTell) {
    std::vector<Box> boxes;
    const Frame quiet({{10, 10, 20, 20}});
    {
        // Most of the window changed.
        Damage_Grid grid;
        EXPECT_FALSE(plan(grid, quiet, Frame({{0, 0, 250, 120}}), boxes));
    }
    {
        // A texture the kept frame drew with changed: its pixels may too.
        Damage_Grid grid;
        Frame textured({{10, 10, 20, 20}});
        textured.steps[1].texture = 7;
        ASSERT_TRUE(grid.hash(textured.steps, textured.vertices, 0, size));
        grid.keep(true);
        grid.texture_changed(7);
        ASSERT_TRUE(grid.hash(textured.steps, textured.vertices, 0, size));
        EXPECT_FALSE(grid.plan(boxes, true, textured.steps, textured.steps, size));
        grid.frame_done();
        EXPECT_TRUE(grid.plan(boxes, true, textured.steps, textured.steps, size));
    }
    {
        // No kept picture, or one the grid did not describe.
        Damage_Grid grid;
        ASSERT_TRUE(grid.hash(quiet.steps, quiet.vertices, 0, size));
        grid.keep(true);
        ASSERT_TRUE(grid.hash(quiet.steps, quiet.vertices, 0, size));
        EXPECT_FALSE(grid.plan(boxes, false, quiet.steps, quiet.steps, size));
        grid.forget_kept();
        EXPECT_FALSE(grid.plan(boxes, true, quiet.steps, quiet.steps, size));
    }
    {
        // A frame not drawn from one clear of all of it cannot be hashed.
        Damage_Grid grid;
        Frame part = quiet;
        part.steps[0].screen = {100, 100};
        EXPECT_FALSE(grid.hash(part.steps, part.vertices, 0, size));
        EXPECT_FALSE(grid.hash(quiet.steps, quiet.vertices, 1, size));
    }
}

TEST(Damage_Grid, ScatteredChangesAreEachCoveredAndEachRectangleIsClearedBeforeItsQuads) {
    Damage_Grid grid;
    std::vector<Box> before_quads, after_quads;
    // One small quad in every other tile moves by a pixel: 16 changed tiles.
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = ty % 2; tx < 8; tx += 2) {
            before_quads.push_back({tx * 32 + 12, ty * 32 + 12, tx * 32 + 16, ty * 32 + 16});
            after_quads.push_back({tx * 32 + 13, ty * 32 + 12, tx * 32 + 17, ty * 32 + 16});
        }
    std::vector<Box> boxes;
    ASSERT_TRUE(plan(grid, Frame(before_quads), Frame(after_quads), boxes));
    for (const Box& q : after_quads) EXPECT_TRUE(covers(boxes, q.x0, q.y0));
    long area = 0;
    for (const Box& b : boxes) area += b.area();
    EXPECT_LT(area, long(size.x) * size.y);
    // The draws for them clear each rectangle before its quads.
    const Frame after(after_quads);
    std::vector<int> firsts, counts;
    grid.plan_runs(boxes, after.steps, after.vertices, firsts, counts);
    ASSERT_FALSE(grid.runs().empty());
    EXPECT_EQ(grid.runs().front().count, 0);
    int quads = 0;
    for (const Redraw_Run& run : grid.runs()) quads += run.count / 4;
    EXPECT_EQ(quads, int(after_quads.size()));
    EXPECT_EQ(grid.copy().size(), after_quads.size() * 4);
}
