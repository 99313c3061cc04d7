// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/headless.h"
#include "presentation/star_field.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {
const Point2i area{336, 192};  // 21 x 12 cells of 16 pixels: s = 1
const Rect2f camera{{0, 0}, {336, 192}};

// The turn a star made about the pivot 160 pixels above the middle.
float turn_of(const Star_Field::Star& before, const Star_Field::Star& after) {
    // The middle of the area is (168, 96), so the pivot is at (168, -64) and ry comes to y + 64.
    const float rx = before.x - 168, ry = before.y - 96 + 160;
    const float moved = std::hypot(after.x - before.x, after.y - before.y);
    // The way moved is a chord, 2 * r * sin(angle / 2), solved here for the angle. At a radius of
    // 160, a move of 0.6 pixels is a turn of 0.00375.
    return 2 * std::asin(moved / (2 * std::hypot(rx, ry)));
}
}  // namespace

TEST(Star_Field, PopulateFillsTheAreaWithQuarterPictures) {
    Star_Field field;
    field.populate(area, 16);
    ASSERT_EQ(field.get_stars().size(), 180u);
    for (const auto& s : field.get_stars()) {
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, 336 - 16);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, 192 - 16);
        EXPECT_TRUE(s.u == 0 || s.u == 0.5f);
        EXPECT_TRUE(s.v == 0 || s.v == 0.5f);
    }
}

TEST(Star_Field, FirstStepAfterResetIgnoresCameraMovementThenStarsTurnAndDrift) {
    Star_Field field;
    // The reset camera is 5000 pixels away from the one stepped with. At the 1600 to 100 ratio
    // checked below, counting that jump would shift the stars by about 312 pixels.
    field.reset({{5000, 5000}, {5336, 5192}});
    field.step(area, 16, camera, 1.0f);
    ASSERT_EQ(field.get_stars().size(), 180u);
    // Nothing moved by the camera jump from the reset: all still inside.
    for (const auto& s : field.get_stars()) EXPECT_LT(std::abs(s.x - 160), 200);

    const struct { float angular_speed, angle; } turns[] = {{1.0f, 0.00375f}, {0.8f, 0.00075f}, {0.5f, 0.00075f}};
    for (const auto& t : turns) {
        // A copy of the whole list, since the step changes the stars in place.
        const auto before = field.get_stars();
        field.step(area, 16, camera, t.angular_speed);
        EXPECT_NEAR(turn_of(before[0], field.get_stars()[0]), t.angle, 2e-5f) << t.angular_speed;
    }

    // A camera jump of 1600 pixels at s = 1: 100 unscaled pixels against it.
    field.get_stars()[0] = {160, 90, 0, 0};
    const auto before = field.get_stars()[0];
    // The star goes from x = 160 to about 60. The one pixel of tolerance leaves room for the turn,
    // which moves a star at this radius by about 0.58.
    field.step(area, 16, {{1600, 0}, {1936, 192}}, 1.0f);
    EXPECT_NEAR(field.get_stars()[0].x, before.x - 100, 1.0f);
}

TEST(Star_Field, AStarPastTheLeftEdgeComesBackAtTheRight) {
    Star_Field field;
    // The first step fills the empty field, so there is a star 0 to place by hand below.
    field.step(area, 16, camera, 1.0f);
    // Half a pixel more than a cell of 16 to the left, so no part of the star is still in the
    // area.
    field.get_stars()[0] = {-16.5f, 50, 0, 0};
    field.step(area, 16, camera, 1.0f);
    const auto& s = field.get_stars()[0];
    EXPECT_NEAR(s.x, 336 - 16, 1.0f);
    EXPECT_GE(s.y, -128);
    EXPECT_LE(s.y, 192 + 256 - 16 - 128);
}

TEST(Star_Field, DrawsEachStarOneCellInSize) {
    use_recording_engine();
    Star_Field field;
    field.populate({1344, 768}, 64);
    Headless::clear_draws();
    field.draw(64);
    ASSERT_EQ(Headless::draws().size(), 180u);
    const auto& d = Headless::draws()[0];
    EXPECT_EQ(d.texture, "stars");
    const auto& s = field.get_stars()[0];
    // Corner 2 lies opposite corner 0, so the quad spans half of the texture's width, one of the
    // quarter pictures.
    EXPECT_FLOAT_EQ(d.texture_coordinates[2].x, s.u + 0.5f);
}
