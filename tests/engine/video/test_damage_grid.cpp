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

namespace {
// A scene that scrolls: quads in the world (moving with the frame's
// scroll) and quads that stay in the window (the HUD), each opaque in a
// colour of its own, drawn over a black clear in order.
struct Scene_Quad {
    Box box;  // world pixels, or window pixels when !world
    bool world = true;
    float shade = 1;
};

Frame scene_frame(const std::vector<Scene_Quad>& scene, const Point2i& scroll) {
    Frame f({});
    Step run;
    run.scissor = {0, 0, 0, size.x, size.y};
    run.first = 0;
    for (const Scene_Quad& q : scene) {
        const int dx = q.world ? scroll.x : 0, dy = q.world ? scroll.y : 0;
        const float x0 = float(q.box.x0 - dx), y0 = float(q.box.y0 - dy);
        const float x1 = float(q.box.x1 - dx), y1 = float(q.box.y1 - dy);
        for (const auto& [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
            f.vertices.push_back({x, y, 0, 0, 1, q.shade, 0.5f, 0.25f});
        run.count += 4;
    }
    if (run.count) f.steps.push_back(run);
    return f;
}

// What the scene shows at a window pixel: the shade of the last quad over
// it, 0 for the clear.
float shown(const std::vector<Scene_Quad>& scene, const Point2i& scroll, int x, int y) {
    float out = 0;
    for (const Scene_Quad& q : scene) {
        const int wx = q.world ? x + scroll.x : x, wy = q.world ? y + scroll.y : y;
        if (wx >= q.box.x0 && wx < q.box.x1 && wy >= q.box.y0 && wy < q.box.y1) out = q.shade;
    }
    return out;
}

bool plan_scrolled(Damage_Grid& grid, const Frame& before, const Point2i& from, const Frame& after, const Point2i& to,
                   std::vector<Box>& boxes) {
    EXPECT_TRUE(grid.hash(before.steps, before.vertices, 0, size, {from}));
    grid.keep(true);
    EXPECT_TRUE(grid.hash(after.steps, after.vertices, 0, size, {to}));
    return grid.plan(boxes, true, after.steps, before.steps, size);
}
}  // namespace

TEST(Damage_Grid, AScrolledFrameCopiesWhatStillShowsAndDrawsTheRest) {
    // A floor and walls in the world, two sprites in it (one moves), a
    // HUD bar that stays in the window.
    std::vector<Scene_Quad> scene{{{0, 96, 600, 128}, true, 0.1f},   {{40, 0, 56, 128}, true, 0.2f},
                                  {{200, 20, 230, 60}, true, 0.3f},  {{300, 64, 310, 80}, true, 0.4f},
                                  {{400, 10, 440, 40}, true, 0.45f}, {{0, 0, 256, 12}, false, 0.5f}};
    const struct {
        Point2i from, to;
        int moved_sprite_dx;
    } cases[] = {
        {{0, 0}, {5, 0}, 0},     // right by less than a tile
        {{37, 3}, {33, 7}, 0},   // left and down, off the tile grid
        {{-20, 0}, {13, 0}, 3},  // far, a sprite moving too
        {{64, 0}, {64, 0}, 2},   // still: only the sprite
        {{100, 0}, {0, 0}, 0},   // a jump: little of it is left
    };
    for (const auto& c : cases) {
        std::vector<Scene_Quad> after = scene;
        after[3].box.x0 += c.moved_sprite_dx;
        after[3].box.x1 += c.moved_sprite_dx;
        Damage_Grid grid;
        std::vector<Box> boxes;
        const bool planned =
            plan_scrolled(grid, scene_frame(scene, c.from), c.from, scene_frame(after, c.to), c.to, boxes);
        if (!planned) {
            // The whole frame drawn is always right; only a jump may need it.
            EXPECT_GT(std::abs(c.to.x - c.from.x), 64);
            continue;
        }
        EXPECT_EQ(grid.shift(), Point2i(c.to.x - c.from.x, c.to.y - c.from.y));
        // Every pixel left alone is the kept frame's, moved.
        int wrong = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                if (covers(boxes, x, y)) continue;
                const int kx = x + grid.shift().x, ky = y + grid.shift().y;
                ASSERT_TRUE(kx >= 0 && ky >= 0 && kx < size.x && ky < size.y) << "copied from outside the kept frame";
                if (shown(after, c.to, x, y) != shown(scene, c.from, kx, ky)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "scrolled from " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        // A small scroll leaves most of the frame to the copy.
        long area = 0;
        for (const Box& b : boxes) area += b.area();
        if (std::abs(c.to.x - c.from.x) <= 5) {
            EXPECT_LT(area, long(size.x) * size.y / 2);
        }
    }
}

TEST(Damage_Grid, OnlyWhatMovesExactlyByWholePixelsIsCopied) {
    // One quad in the world scrolled by a few pixels, textured from a 64
    // texel atlas; its inside tile is copied only when its pixels are
    // surely the moved ones.
    constexpr unsigned int atlas = 9;
    const struct {
        const char* what;
        float x0, x1;  // corners, in world pixels (y 32 to 64)
        unsigned int texture;
        float u0, u1;  // over x; v is 0 to 0.25 (16 texels over 32 pixels)
        bool gradient;
        bool copied;
    } cases[] = {
        {"untextured", 64, 128, 0, 0, 0, false, true},
        {"atlas texels drawn twice as large", 64, 128, atlas, 0, 0.5f, false, true},
        {"atlas texels flipped", 64, 128, atlas, 0.5f, 0, false, true},
        {"one texel throughout", 64, 128, atlas, 0.01f, 0.01f, false, true},
        {"48 texels over 64 pixels", 64, 128, atlas, 0, 0.75f, false, false},
        {"texels off the atlas's grid", 64, 128, atlas, 0.1f / 64, 32.1f / 64, false, false},
        {"corners between pixels", 64.5f, 128.5f, 0, 0, 0, false, false},
        {"a colour gradient", 64, 128, 0, 0, 0, true, false},
        {"a picture of its own", 64, 128, 3, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        const auto frame_at = [&](int scroll) {
            Frame f({});
            Step run;
            run.texture = c.texture;
            run.scissor = {0, 0, 0, size.x, size.y};
            run.count = 4;
            const float x0 = c.x0 - float(scroll), x1 = c.x1 - float(scroll);
            const float g = c.gradient ? 0.5f : 1;
            f.vertices = {{x0, 32, c.u0, 0, 1, 1, 1, 1},
                          {x0, 64, c.u0, 0.25f, 1, 1, 1, 1},
                          {x1, 64, c.u1, 0.25f, g, 1, 1, 1},
                          {x1, 32, c.u1, 0, g, 1, 1, 1}};
            f.steps.push_back(run);
            return f;
        };
        Damage_Grid grid;
        std::vector<Box> boxes;
        ASSERT_TRUE(grid.hash(frame_at(0).steps, frame_at(0).vertices, 0, size, {{0, 0}, atlas, 64}));
        grid.keep(true);
        ASSERT_TRUE(grid.hash(frame_at(3).steps, frame_at(3).vertices, 0, size, {{3, 0}, atlas, 64}));
        ASSERT_TRUE(grid.plan(boxes, true, frame_at(3).steps, frame_at(0).steps, size)) << c.what;
        // World pixels 96..128 are a tile inside the quad; in the window 93..125.
        EXPECT_EQ(covers(boxes, 100, 40), !c.copied) << c.what;
    }
}

TEST(Damage_Grid, AScrolledLayerIsCopiedInsideItsViewAndDrawnAgainAtItsEdges) {
    // A layer of 16-pixel cells in a view from x 32 to 224 (the rest of
    // the window is the HUD's): scrolled 6 pixels, its tiles inside the
    // view are copied and those the view's edge cuts are drawn again.
    const auto frame_at = [](int scroll, bool exact) {
        Frame f({});
        Step layer;
        layer.layer = 1;
        layer.generation = 1;
        layer.scale = 16;
        layer.texture = 2;
        layer.scissor = {32, 0, 0, 192, size.y};
        layer.offset = {-scroll, 0};
        layer.span = {(32 + scroll) / 16, (224 + scroll) / 16, 0, 7};
        layer.bounds = {32, 0, 224, size.y};
        layer.shifts_exactly = exact;
        f.steps.push_back(layer);
        return f;
    };
    for (const bool exact : {true, false}) {
        Damage_Grid grid;
        std::vector<Box> boxes;
        ASSERT_TRUE(grid.hash(frame_at(40, exact).steps, {}, 0, size, {{40, 0}}));
        grid.keep(true);
        ASSERT_TRUE(grid.hash(frame_at(46, exact).steps, {}, 0, size, {{46, 0}}));
        const bool planned = grid.plan(boxes, true, frame_at(46, exact).steps, frame_at(40, exact).steps, size);
        if (!exact) {
            // Every tile of it changes: more than is worth drawing in part.
            EXPECT_FALSE(planned);
            continue;
        }
        ASSERT_TRUE(planned);
        // Inside the view: copied.
        EXPECT_FALSE(covers(boxes, 120, 60));
        // At both edges of the view: drawn again.
        EXPECT_TRUE(covers(boxes, 33, 60));
        EXPECT_TRUE(covers(boxes, 222, 60));
    }
}

TEST(Damage_Grid, WhatALayerHidesIsLeftOutOfTheTiles) {
    // Specks that stay in the window and move a pixel every frame, drawn
    // before a layer that is opaque over the left half of the window: the
    // frame scrolls, and only the speck the layer does not hide is drawn
    // again (with the strip the scroll shows).
    const auto frame_at = [](int scroll, int speck) {
        Frame f({{40 + speck, 60, 43 + speck, 63}, {200 + speck, 60, 203 + speck, 63}});
        Step layer;
        layer.layer = 1;
        layer.generation = 1;
        layer.scale = 16;
        layer.texture = 2;
        layer.scissor = {0, 0, 0, size.x, size.y};
        layer.offset = {-scroll, 0};
        layer.span = {scroll / 16, (size.x + scroll) / 16, 0, 7};
        layer.bounds = {0, 0, size.x, size.y};
        layer.shifts_exactly = true;
        f.steps.push_back(layer);
        return f;
    };
    Frame_Scroll scroll;
    scroll.layer_hides = [](const Step&, const Box& b) { return b.x1 <= size.x / 2; };
    Damage_Grid grid;
    std::vector<Box> boxes;
    scroll.offset = {64, 0};
    ASSERT_TRUE(grid.hash(frame_at(64, 0).steps, frame_at(64, 0).vertices, 0, size, scroll));
    grid.keep(true);
    scroll.offset = {70, 0};
    ASSERT_TRUE(grid.hash(frame_at(70, 1).steps, frame_at(70, 1).vertices, 0, size, scroll));
    ASSERT_TRUE(grid.plan(boxes, true, frame_at(70, 1).steps, frame_at(64, 0).steps, size));
    EXPECT_FALSE(covers(boxes, 41, 61)) << "the hidden speck";
    EXPECT_TRUE(covers(boxes, 201, 61)) << "the speck in view";
    EXPECT_TRUE(covers(boxes, size.x - 1, 61)) << "the strip the scroll shows";
    // Without the layer's word, every speck counts.
    Damage_Grid plain;
    ASSERT_TRUE(plan_scrolled(plain, frame_at(64, 0), {64, 0}, frame_at(70, 1), {70, 0}, boxes));
    EXPECT_TRUE(covers(boxes, 41, 61));
}
