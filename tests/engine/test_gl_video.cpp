// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The GL backend off screen (Mesa's surfaceless EGL): frames drawn again
// only where they changed must be the very pixels of whole frames.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/core/engine.h"
#include "engine/video/offscreen_gl_video.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

using namespace Varno;

namespace {

constexpr int W = 256, H = 160;

struct Painter {
    Gl_Video& gl;
    View_2D whole{{{0, 0}, {W, H}}, {{0, 0}, {W, H}}};

    void quad(float x0, float y0, float x1, float y1, const Color& c, Texture* texture = nullptr,
              const View_2D* view = nullptr, bool additive = false) {
        const std::array<Point2f, 4> corners{Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)};
        const std::array<Point2f, 4> uv{Point2f(0, 0), Point2f(0, 1), Point2f(1, 1), Point2f(1, 0)};
        const std::array<Color, 4> colors{c, c, c, c};
        const String none;
        gl.draw_quad({corners, uv, colors, texture, view ? *view : whole, none, none, additive});
    }
};

// Frame i of a little scene: things that move a pixel or less, stay, fade,
// change texture and sit in a view of their own.
void draw_scene(Painter& p, int i) {
    Gl_Video& gl = p.gl;
    const Color black(1, 0, 0, 0), blue(1, 0.1f, 0.2f, 0.5f);
    // Black for most frames, so fades over black are met.
    gl.clear(i >= 9 && i < 11 ? blue : black, Point2i(W, H));
    Texture& checker = get_Textures()["no_such_picture_a"];
    p.quad(20, 20, 60, 60, Color(1, 1, 1, 1), &checker);
    if (i < 12)
        p.quad(100.0f + 0.75f * float(i / 2), 30, 130.0f + 0.75f * float(i / 2), 47.5f, Color(0.8f, 1, 0.5f, 0));
    // From frame 5 a second picture comes (the atlas changes).
    if (i >= 5) p.quad(200, 100, 232, 132, Color(0.6f, 1, 1, 1), &get_Textures()["no_such_picture_b"]);
    // A view over part of the window, its quad leaving it.
    const View_2D port{{{0, 0}, {W, H}}, {{150, 10}, {230, 90}}};
    p.quad(140.0f + float(i % 4) * 7, 60, 190.0f + float(i % 4) * 7, 120, Color(1, 0.2f, 0.9f, 0.3f), nullptr, &port);
    // Specks in tiles apart, each a pixel further every frame: more
    // rectangles to draw again than a frame with a cell layer would get.
    for (int k = 0; k < 12; ++k) {
        const float x = float(64 * (k % 4) + 8 + i % 3), y = float(64 * (k / 4) + 8);
        p.quad(x, y, x + 3, y + 3, Color(1, 1, 0.9f, 0.6f));
    }
    // Translucent over the other quads.
    p.quad(40, 40, 110, 70, Color(0.5f, 0, 1, 0));
    // Lights added over them, one moving, one on every other pair of frames.
    p.quad(30.0f + float(i / 2), 50, 60.0f + float(i / 2), 70, Color(0.4f, 1, 0.6f, 0.2f), nullptr, nullptr, true);
    if ((i / 4) % 2) p.quad(180, 20, 210, 40, Color(0.3f, 0.3f, 0.9f, 1), nullptr, nullptr, true);
    p.quad(60, 60, 80, 80, Color(0.5f, 0.2f, 0.2f, 0.9f));
    // A fade over everything, its strength changing every other frame.
    p.quad(0, 0, W, H, Color(0.1f * float((i / 2) % 5), 0, 0, 0));
}

std::vector<std::vector<unsigned char>> frames_of(Gl_Video& gl, bool partial, int frames) {
    gl.set_partial_redraw(partial);
    // A fresh frame target and textures, as if the window had just opened.
    get_Textures().forget_gl_objects();
    EXPECT_TRUE(get_Window().set_video_mode(W, H, false));
    Painter p{gl};
    std::vector<std::vector<unsigned char>> out;
    for (int i = 0; i < frames; ++i) {
        gl.begin_frame();
        draw_scene(p, i);
        // Every picture made anew (as after a lost context).
        if (i == 7) get_Textures().forget_gl_objects();
        gl.swap_buffers();
        out.push_back(gl.read_frame(Point2i(W, H)));
    }
    return out;
}

}  // namespace

TEST(Gl_Video_Offscreen, PartialRedrawGivesTheWholeFramesPixels) {
    use_offscreen_engine(Point2i(W, H));
    auto& gl = dynamic_cast<Gl_Video&>(get_Engine().video_backend());
    String error;
    if (!gl.start(error)) GTEST_SKIP() << error;
    constexpr int frames = 14;
    const auto whole = frames_of(gl, false, frames);
    const int partial_before = gl.partial_frames();
    const auto partial = frames_of(gl, true, frames);
    // Frames after the first redrew in part, not all as whole ones.
    EXPECT_GE(gl.partial_frames() - partial_before, 6);
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(whole[i].size(), std::size_t(W * H * 4));
        ASSERT_EQ(partial[i].size(), whole[i].size());
        for (std::size_t k = 0; k < whole[i].size(); ++k)
            if (whole[i][k] != partial[i][k]) {
                ADD_FAILURE() << "frame " << i << ": pixel (" << (k / 4) % W << ", " << (k / 4) / W << ") channel "
                              << k % 4 << " is " << int(partial[i][k]) << ", drawn whole " << int(whole[i][k]);
                break;
            }
    }
    get_Engine().shut_down();
    gl.stop();
}

TEST(Gl_Video_Offscreen, AnAddedQuadAddsItsColourTimesAlphaAndTheNextIsLaidOverAgain) {
    use_offscreen_engine(Point2i(W, H));
    auto& gl = dynamic_cast<Gl_Video&>(get_Engine().video_backend());
    String error;
    if (!gl.start(error)) GTEST_SKIP() << error;
    get_Textures().forget_gl_objects();
    ASSERT_TRUE(get_Window().set_video_mode(W, H, false));
    Painter p{gl};
    gl.begin_frame();
    gl.clear(Color(1, 0.2f, 0.2f, 0.2f), Point2i(W, H));
    p.quad(0, 0, 100, 100, Color(0.5f, 1, 0.5f, 0), nullptr, nullptr, true);
    p.quad(50, 0, 100, 100, Color(0.5f, 0, 0, 1));
    gl.swap_buffers();
    const auto frame = gl.read_frame(Point2i(W, H));
    ASSERT_EQ(frame.size(), std::size_t(W * H * 4));
    const auto at = [&](int x, int y, int channel) { return int(frame[std::size_t((y * W + x) * 4 + channel)]); };
    // 0.2 + 0.5 x (1, 0.5, 0): added.
    EXPECT_NEAR(at(20, 20, 0), 179, 2);
    EXPECT_NEAR(at(20, 20, 1), 115, 2);
    EXPECT_NEAR(at(20, 20, 2), 51, 2);
    // Half blue laid over that: (0.7, 0.45, 0.2) halfway to (0, 0, 1).
    EXPECT_NEAR(at(70, 20, 0), 89, 2);
    EXPECT_NEAR(at(70, 20, 2), 153, 2);
    // Outside both: the clear.
    EXPECT_NEAR(at(200, 120, 0), 51, 1);
    get_Engine().shut_down();
    gl.stop();
}

TEST(Gl_Video_Offscreen, AHeldPictureIsDrawnFromItsPixelsUntilLetGo) {
    use_offscreen_engine(Point2i(W, H));
    auto& gl = dynamic_cast<Gl_Video&>(get_Engine().video_backend());
    String error;
    if (!gl.start(error)) GTEST_SKIP() << error;
    get_Textures().forget_gl_objects();
    ASSERT_TRUE(get_Window().set_video_mode(W, H, false));
    Painter p{gl};
    const auto drawn = [&] {
        gl.begin_frame();
        gl.clear(Color(1, 0, 0, 0), Point2i(W, H));
        p.quad(0, 0, 100, 50, Color(1, 1, 1, 1), &get_Textures()["held picture"]);
        gl.swap_buffers();
        return gl.read_frame(Point2i(W, H));
    };
    const auto at = [&](const std::vector<unsigned char>& frame, int x, int y) {
        const unsigned char* px = &frame[std::size_t((y * W + x) * 4)];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    // Two pixels, red beside green.
    get_Textures().hold_picture("held picture", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    auto frame = drawn();
    EXPECT_EQ(at(frame, 25, 25), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(frame, 75, 25), (std::array<int, 3>{0, 255, 0}));
    // A lost context makes it again from the pixels it holds.
    get_Textures().forget_gl_objects();
    EXPECT_EQ(at(drawn(), 75, 25), (std::array<int, 3>{0, 255, 0}));
    // The same name again replaces the picture.
    get_Textures().hold_picture("held picture", 1, 1, {0, 0, 255, 255});
    EXPECT_EQ(at(drawn(), 75, 25), (std::array<int, 3>{0, 0, 255}));
    // Let go, it draws the stand-in's magenta and black.
    get_Textures().forget("held picture");
    EXPECT_EQ(at(drawn(), 5, 5), (std::array<int, 3>{255, 0, 255}));
    get_Engine().shut_down();
    gl.stop();
}
