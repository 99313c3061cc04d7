// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenGL backend, drawing off-screen, draws a static layer from its own
// copy: the same pixels as the quads one by one (with quads of the frame's
// own after it), a rebuilt layer shows in the very next frame, and frames
// drawn again in part give the pixels of whole ones. Skipped where there is
// no off-screen OpenGL.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/video/gl_video.h"
#include "engine/core/headless.h"
#include "engine/video/static_layer.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

using namespace Varno;

namespace {
constexpr int cell = 16;
const Point2i picture_size{96, 64};
const std::vector<String> before{"#..##.", "##..#.", "######", ".#..##", "#....#"};
const std::vector<String> after{"#..##.", "##..#.", "###.##", ".#..##", "#..#.#"};

class Gl_Layer_Test : public ::testing::Test {
protected:
    void SetUp() override {
        use_offscreen_engine(picture_size);
        String error;
        if (!get_Engine().video_backend().start(error) ||
            !get_Window().set_video_mode(picture_size.x, picture_size.y, false))
            GTEST_SKIP() << "no off-screen OpenGL here: " << error;
        started = true;
    }
    void TearDown() override {
        if (started) get_Engine().shut_down();
        get_Engine().video_backend().stop();
        Headless::enable();
    }
    Gl_Video& gl() { return dynamic_cast<Gl_Video&>(get_Engine().video_backend()); }

    // Cells of `texture` where `rows` has '#', on a grid of the rows' size.
    static void build(Static_Layer& layer, const std::vector<String>& rows, const String& texture = "block") {
        const Texture_ID id = get_Textures()[texture].get_id();
        const int w = int(rows[0].size()), h = int(rows.size());
        layer.begin(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (rows[std::size_t(y)][std::size_t(x)] == '#')
                    layer.add(
                        x, y,
                        {{float(x), float(y)}, {float(x + 1), float(y + 1)}, {0, 0}, {1, 1}, Color(1, 1, 1, 1), id});
        layer.end();
    }

    // One frame: the layer under a camera `camera_x` pixels off the cell
    // grid, then a sprite over part of it at `sprite_x`; its pixels.
    std::vector<unsigned char> frame(const Static_Layer& layer, bool as_layer, float camera_x = -5,
                                     float sprite_x = 20) {
        Video& video = get_Video();
        video.clear();
        video.set_2d_view({{camera_x, 3}, {camera_x + 96, 3 + 64}}, {{0, 0}, {96, 64}}, false);
        video.push_world_stack();
        video.set_world_scale(Vector3f(cell, cell, 1));
        const Cell_Span span{0, layer.columns() - 1, 0, layer.rows() - 1};
        if (as_layer) {
            video.draw_layer(layer, span);
        } else {
            for (int x = 0; x < layer.columns(); ++x) {
                const auto [first, last] = layer.run(x, span.y0, span.y1);
                for (int i = first; i < last; ++i) {
                    const auto& q = layer.quads()[std::size_t(i)];
                    const Point2f a = q.upper_left, c = q.lower_right;
                    video.draw_quad({a, Point2f(a.x, c.y), c, Point2f(c.x, a.y)},
                                    {Point2f(0, 0), Point2f(0, 1), Point2f(1, 1), Point2f(1, 0)},
                                    {q.color, q.color, q.color, q.color}, &get_Textures()[q.texture]);
                }
            }
        }
        video.pop_world_stack();
        render_image("outline", {sprite_x, 10}, {sprite_x + 40, 40}, false, Color(0.75f, 1, 0.5f, 1));
        gl().swap_buffers();
        return gl().read_frame(picture_size);
    }

    bool started = false;
};
}  // namespace

TEST_F(Gl_Layer_Test, SamePixelsAsQuadByQuadAndRebuiltAtOnce) {
    gl().set_partial_redraw(false);
    Static_Layer layer;
    build(layer, before);
    const auto one_by_one = frame(layer, false);
    ASSERT_FALSE(one_by_one.empty());
    EXPECT_TRUE(frame(layer, true) == one_by_one);
    EXPECT_TRUE(frame(layer, true) == one_by_one) << "a repeated frame";

    build(layer, after);
    const auto rebuilt = frame(layer, true);
    EXPECT_FALSE(rebuilt == one_by_one) << "the painted cells do not show";
    EXPECT_TRUE(rebuilt == frame(layer, false));
}

TEST_F(Gl_Layer_Test, DrawnAgainInPartAsWhole) {
    // The sprite moves every frame, the camera now and then, and the layer
    // is painted once.
    const auto frames_of = [&](bool partial) {
        gl().set_partial_redraw(partial);
        get_Textures().forget_gl_objects();
        EXPECT_TRUE(get_Window().set_video_mode(picture_size.x, picture_size.y, false));
        Static_Layer layer;
        build(layer, before);
        std::vector<std::vector<unsigned char>> out;
        for (int i = 0; i < 12; ++i) {
            if (i == 6) build(layer, after);
            out.push_back(frame(layer, true, i < 4 ? -5.0f : i < 9 ? -7.0f : -2.0f, 10.0f + float(i)));
        }
        return out;
    };
    const auto whole = frames_of(false);
    const int partial_before = gl().partial_frames();
    const auto partial = frames_of(true);
    EXPECT_GE(gl().partial_frames() - partial_before, 4);
    ASSERT_EQ(whole.size(), partial.size());
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(whole[i] == partial[i]) << "frame " << i;
}

TEST_F(Gl_Layer_Test, ScrolledFramesCopiedFromTheFrameBeforeAreTheWholeFrames) {
    // A room's cells under a camera that moves by whole pixels each frame,
    // a sprite standing in the room, one moving between pixels, and a bar
    // that stays in the window: frames whose picture is the one before
    // scrolled and drawn in part only where they must be, against whole
    // ones.
    const Point2i size{320, 192};
    const std::vector<String> cells{"##############################", "#....#.......##..........#...#",
                                    "#.##.#.#####.##.######...#.#.#", "#.#..#.#...#....#....#.###.#.#",
                                    "#.#.##.#.#.######.##.#.....#.#", "#.#....#.#......#..#.#####.#.#",
                                    "#.######.######.#.##.#...#...#", "#........#....#.#....#.#.#####",
                                    "##########.##.#.######.#.....#", "#.........#...#........####..#",
                                    "#.#####.###.#######.###...##.#", "#.....#.....#.....#.....#....#",
                                    "#.###.#######.###.#####.#.##.#", "##############################"};
    const struct {
        float x, y;
    } cameras[] = {{0, 0}, {3, 0}, {7, 1}, {12, 1}, {12, 1}, {9, 4}, {40, 4}, {37, 2}, {30, 2}, {30, 0}};
    const auto frames_of = [&](bool partial) {
        gl().set_partial_redraw(partial);
        get_Textures().forget_gl_objects();
        EXPECT_TRUE(get_Window().set_video_mode(size.x, size.y, false));
        Static_Layer layer;
        build(layer, cells);
        std::vector<std::vector<unsigned char>> out;
        int i = 0;
        for (const auto& c : cameras) {
            Video& video = get_Video();
            video.clear();
            const Rect2f camera{{c.x, c.y}, {c.x + float(size.x), c.y + float(size.y)}};
            video.set_2d_view(camera, {{0, 0}, {float(size.x), float(size.y)}}, false);
            video.set_frame_scroll(Point2i(int(c.x), int(c.y)));
            video.push_world_stack();
            video.set_world_scale(Vector3f(cell, cell, 1));
            video.draw_layer(layer, {0, layer.columns() - 1, 0, layer.rows() - 1});
            video.pop_world_stack();
            render_image("outline", {96, 48}, {128, 80}, false, Color(1, 1, 1, 1));
            const float x = 150.25f + 1.5f * float(i++);
            render_image("outline", {x, 100}, {x + 24, 124}, false, Color(0.75f, 1, 0.5f, 1));
            video.set_2d_view({{0, 0}, {float(size.x), float(size.y)}}, {{0, 0}, {float(size.x), float(size.y)}},
                              false);
            render_image("outline", {0, 176}, {320, 192}, false, Color(0.5f, 0.2f, 0.2f, 0.8f));
            gl().swap_buffers();
            out.push_back(gl().read_frame(size));
        }
        return out;
    };
    const auto whole = frames_of(false);
    const int scrolled_before = gl().scrolled_frames();
    const auto partial = frames_of(true);
    EXPECT_GE(gl().scrolled_frames() - scrolled_before, 4);
    ASSERT_EQ(whole.size(), partial.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_FALSE(whole[i].empty());
        EXPECT_TRUE(whole[i] == partial[i]) << "frame " << i;
    }
}
