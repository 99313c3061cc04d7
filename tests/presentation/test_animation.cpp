// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/animation.h"
#include "presentation/view_painter.h"

#include "engine/video/video.h"
#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// Each test gets a fresh fixture, so the clock of legs starts anew. Draws go to the recording
// engine, and the tests read them back from Headless::draws().
struct Animation_Test : ::testing::Test {
    void SetUp() override {
        use_recording_engine();
        Varno::get_Video().set_2d();
        Varno::Headless::clear_draws();
    }
    // The player's lower body: frames of 1 x 1.5 cells on an 8 x 4 sheet.
    Animation legs{"player", Vector2f(1, 1.5f), Point2i(8, 4), {{1, 0}, {2, 0}}};
};

}  // namespace

TEST_F(Animation_Test, FrameCornersFollowTheDirection) {
    // The first frame is column 1, row 0, so u runs from 1/8 to 2/8 and v from 0 to 1.5/4 = 0.375.
    // Each row below is the list for up begun at another corner: right at its second, down at its
    // third, left at its fourth. Only the texture turns.
    const float uL = 1 / 8.0f, uR = 2 / 8.0f, vT = 0, vB = 1.5f / 4;
    struct Case {
        Direction d;
        std::array<Point2f, 4> tex;
    } cases[] = {
        {up, {{{uL, vT}, {uL, vB}, {uR, vB}, {uR, vT}}}},
        {down, {{{uR, vB}, {uR, vT}, {uL, vT}, {uL, vB}}}},
        {left, {{{uR, vT}, {uL, vT}, {uL, vB}, {uR, vB}}}},
        {right, {{{uL, vB}, {uR, vB}, {uR, vT}, {uL, vT}}}},
        {static_cast<Direction>(-1), {{{uL, vT}, {uL, vB}, {uR, vB}, {uR, vT}}}},  // no direction: as up
    };
    for (const auto& c : cases) {
        // The draws pile up until cleared, and the size check below expects just the one of this
        // case.
        Varno::Headless::clear_draws();
        draw_frame(legs, {2, 3}, 16, false, c.d, true);
        ASSERT_EQ(Varno::Headless::draws().size(), 1u);
        const auto& d = Varno::Headless::draws()[0];
        EXPECT_EQ(d.texture, "player");
        // Turned or not, the frame fills its unturned 1 x 1.5 cell rectangle.
        const std::array<Point2f, 4> corners{{{32, 48}, {32, 72}, {48, 72}, {48, 48}}};
        EXPECT_EQ(d.corners, corners) << c.d;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(d.texture_coordinates[i].x, c.tex[i].x) << c.d << i;
            EXPECT_FLOAT_EQ(d.texture_coordinates[i].y, c.tex[i].y) << c.d << i;
        }
    }
}

TEST_F(Animation_Test, MirrorSwapsTheSidesOfTheSameRectangle) {
    // Vertically, 3 x 3 gives 9 and 3 x 4.5 = 13.5 is cut to 13. Each edge is cut by itself, so
    // the rectangle is 3 by 4 pixels.
    draw_frame(legs, {2.5f, 3}, 3, true, up, true);
    const auto& d = Varno::Headless::draws().at(0);
    // 3 x 2.5 cut to 7, 3 x 3.5 cut to 10: the left edge lies to the right.
    const std::array<Point2f, 4> corners{{{10, 9}, {10, 13}, {7, 13}, {7, 9}}};
    EXPECT_EQ(d.corners, corners);
}

TEST_F(Animation_Test, ClockWrapsAndPicksFrames) {
    // Two frames share the 0.4 s loop, 0.2 s each, so 0.25 s falls in the second.
    EXPECT_FLOAT_EQ(legs.get_loop_length(), 0.4f);
    legs.advance(0.25f);
    EXPECT_EQ(legs.current_frame(), 1u);
    legs.advance(0.15f);  // exactly one loop in all
    EXPECT_NEAR(legs.get_clock(), 0, 1e-6f);
    // One step may span several loops: three whole ones drop out and the 0.1 s left over lies in
    // the first frame.
    legs.advance(0.4f * 3 + 0.1f);
    EXPECT_NEAR(legs.get_clock(), 0.1f, 1e-5f);
    EXPECT_EQ(legs.current_frame(), 0u);
    legs.reset();
    EXPECT_EQ(legs.get_clock(), 0);

    // Without a frame list the animation has the single frame (0, 0), and the index stays 0
    // whatever the time.
    Animation single("box", Vector2f(1, 1), Point2i(1, 1));
    EXPECT_EQ(single.get_frames(), std::vector<Point2i>{Point2i(0, 0)});
    single.advance(0.37f);
    EXPECT_EQ(single.current_frame(), 0u);
}

TEST_F(Animation_Test, EmptyTextureDrawsNothingButKeepsTime) {
    Animation nothing("");
    EXPECT_EQ(nothing.get_texture_id(), 0u);
    nothing.advance(0.1f);
    draw_frame(nothing, {1, 1}, 16, false, up, true);
    EXPECT_TRUE(Varno::Headless::draws().empty());
    // Read after the draw, so this also shows that drawing leaves the clock alone.
    EXPECT_FLOAT_EQ(nothing.get_clock(), 0.1f);
}
