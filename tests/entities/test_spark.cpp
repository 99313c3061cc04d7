// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/spark.h"

#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::Vector2f;

// Checks a spark's picture, lifetime, flags and bounce one spark at a time, then whole bursts
// through the spawning functions. Picture numbers 0 to 15 run row by row over a 4 x 4 sheet, so 6
// gives column 2, row 1 and the offset (0.5, 0.25). The burst test turns offsets back into numbers
// to follow their sequence.
TEST(Spark, PictureLifetimeAndFlags) {
    auto room = room_from(grid(10, 10));
    struct Case {
        int index;
        Point2f offset;
    } cases[] = {{0, {0, 0}}, {5, {0.25f, 0.25f}}, {15, {0.75f, 0.75f}}, {6, {0.5f, 0.25f}}};
    for (const auto& c : cases) {
        Spark s(room, {1, 1}, "sparks", c.index);
        EXPECT_EQ(s.get_texture_offset(), c.offset) << c.index;
    }
    for (int i = 0; i < 200; ++i) {
        Spark s(room, {1, 1}, "sparks", 0);
        ASSERT_GE(s.get_lifetime(), 1.5f);
        ASSERT_LE(s.get_lifetime(), 2.5f);
        ASSERT_TRUE(s.is_transient());
        ASSERT_FALSE(s.is_indexed());
        ASSERT_TRUE(s.is_dynamic());
    }
}

TEST(Spark, FloorBouncesKeepSeventyPercent) {
    auto room = room_from(grid(10, 10));
    struct Case {
        Direction side;
        // Landing reverses y at 70% (2 becomes -1.4) and keeps 90% of x; a side or ceiling hit
        // only zeroes the speed along its own axis.
        Vector2f before, after;
    } cases[] = {{down, {1, 2}, {0.9f, -1.4f}}, {right, {1, 2}, {0, 2}}, {up, {1, -2}, {1, 0}}};
    for (const auto& c : cases) {
        Spark s(room, {1, 1}, "sparks", 0);
        s.set_velocity(c.before);
        s.on_collide(c.side);
        EXPECT_NEAR(s.get_velocity().x, c.after.x, 1e-6f) << c.side;
        EXPECT_NEAR(s.get_velocity().y, c.after.y, 1e-6f) << c.side;
    }
}

TEST(Spark, BurstsGoOnThroughThePicturesAndBiasUpward) {
    auto room = room_from(grid(10, 10));
    Entity_List spawned;
    spawn_sparks(spawned, room, {5, 5}, 3, 4.0f, "disk");
    spawn_sparks(spawned, room, {5, 5}, 0, 4.0f, "disk");
    EXPECT_EQ(spawned.size(), 3u);
    // A separate call must carry on from the picture where the first burst ended, so this fourth
    // spark follows the third.
    spawn_sparks(spawned, room, {5, 5}, 1, 4.0f, "disk");
    auto offset = [&](std::size_t i) { return std::static_pointer_cast<Spark>(spawned[i])->get_texture_offset(); };
    // Adding 0.5 rounds before the cut to int: (0.5, 0.25) gives 2 + 4 * 1 = 6.
    auto index_of = [&](std::size_t i) { return int(offset(i).x * 4 + 0.5f) + 4 * int(offset(i).y * 4 + 0.5f); };
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(index_of(i), (index_of(i - 1) + 1) % 16);

    for (const auto& e : spawned) {
        const Point2f p = e->get_position();
        const Vector2f v = e->get_velocity();
        // Spread within a cell of the centre; velocity = speed x spread, shifted up by the speed.
        EXPECT_NEAR(v.x, 4 * (p.x - 5), 1e-4f);
        EXPECT_NEAR(v.y, 4 * (p.y - 5) - 4, 1e-4f);
        EXPECT_EQ(e->get_room(), room);
    }
    const std::size_t before = room->get_entities().size();
    burst_sparks(room, {5, 5}, 4, 7.0f, "sparks");
    EXPECT_EQ(room->get_entities().size(), before + 4);
}
