// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/bullet.h"

#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::Vector2f;

// Drives a bullet directly through on_collide and step: a bounce reverses the struck axis at a
// quarter of its speed, so 8 becomes -2, and keeps the other axis.
TEST(Bullet, BouncesWithAQuarterOfItsSpeedAndNeverLands) {
    auto room = room_from(grid(10, 10));
    struct Case {
        Direction side;
        Vector2f before, after;
    } cases[] = {{right, {8, 1}, {-2, 1}}, {left, {-8, 1}, {2, 1}}, {down, {1, 4}, {1, -1}}, {up, {1, -4}, {1, 1}}};
    for (const auto& c : cases) {
        auto b = std::make_shared<Bullet>(room, Point2f(2, 2), c.before);
        b->on_collide(c.side);
        EXPECT_EQ(b->get_velocity(), c.after) << c.side;
        EXPECT_FALSE(b->is_on_ground());
    }
}

TEST(Bullet, LeavesAfterFiveSecondsOfFlight) {
    auto room = room_from(grid(10, 10));
    auto b = std::make_shared<Bullet>(room, Point2f(2, 2), Vector2f(0, 0));
    EXPECT_TRUE(b->is_transient());
    EXPECT_EQ(b->get_room(), room);
    Entity_List spawned, removed;
    int steps = 0;
    // The cap turns a bullet that never leaves into a failed test, not an endless loop.
    while (removed.empty() && steps < 1000) {
        b->step(0.03f, spawned, removed);
        ++steps;
    }
    // One step of slack: 167 steps of 0.03 make 5.01 seconds.
    EXPECT_NEAR(steps * 0.03f, 5.0f, 0.031f);
    EXPECT_GE(b->get_flight_time(), 5.0f);
    EXPECT_EQ(removed.at(0), b);
}
