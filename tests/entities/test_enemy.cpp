// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing enemies.
#include <gtest/gtest.h>

#include <algorithm>

#include "entities/enemy.h"
#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::String;

namespace {

// The starting values lie far outside the room, so the first sample replaces them. Y grows
// downwards, so a fall shows as a larger max_y.
struct Track {
    float min_x = 1e9f, max_x = -1e9f, max_y = -1e9f;
    int turns = 0;
};

// Steps the room for `seconds` and follows the enemy.
Track pace(Room& room, Enemy& enemy, float seconds) {
    Track t;
    // Taken before the first step, so the direction the enemy starts with isn't counted as a turn.
    bool right = enemy.is_walking_right();
    for (float s = 0; s < seconds; s += 0.03f) {
        room.step(0.03f);
        t.min_x = std::min(t.min_x, enemy.get_position().x);
        t.max_x = std::max(t.max_x, enemy.get_position().x);
        t.max_y = std::max(t.max_y, enemy.get_position().y);
        if (enemy.is_walking_right() != right) ++t.turns;
        right = enemy.is_walking_right();
    }
    return t;
}

std::shared_ptr<Enemy> first_enemy(const Room& room) {
    // Gives null when the room has no enemy.
    for (const auto& e : room.get_entities())
        if (auto enemy = std::dynamic_pointer_cast<Enemy>(e)) return enemy;
    return nullptr;
}

}  // namespace

TEST(Enemy, PacesBetweenTwoWalls) {
    // Blocks at columns 1 and 6 of row 3, floor below: cells 2 to 5 to walk.
    auto rows = grid(12, 5);
    rows[3] = "-_----_-----";
    rows[4] = String(12, '_');
    auto room = room_from(rows, nullptr, entity_xml("enemy", 3, 3));
    room->enter(nullptr);
    // The player stands beyond the right wall, out of the enemy's way.
    room->get_player()->set_position(Point2f(10, 2.5f));
    auto enemy = first_enemy(*room);
    ASSERT_TRUE(enemy && enemy->is_deadly());

    const Track t = pace(*room, *enemy, 12);
    EXPECT_GE(t.turns, 3);
    // Positions are left sides: the block in column 1 ends at x 2, and an enemy one cell wide
    // meets the block in column 6 at x 5.
    EXPECT_NEAR(t.min_x, 2.0f, 0.1f);
    EXPECT_NEAR(t.max_x, 5.0f, 0.05f);
    EXPECT_FLOAT_EQ(t.max_y, 3.0f);
}

TEST(Enemy, TurnsAtALedgeWithoutFallingAndTreatsASolidEntityAsFloor) {
    // A platform of blocks under columns 2 to 5; a box stands in for floor
    // under column 6 in the second case.
    auto rows = grid(12, 6);
    rows[4] = "--____------";
    // This floor is one cell below the platform, so an enemy that walked off would go past y 3 and
    // show up in max_y.
    rows[5] = String(12, '_');
    const struct {
        const char* what;
        String extra;
        float right_end;
    } cases[] = {{"bare ledge", "", 5.0f}, {"box beyond the ledge", entity_xml("box", 6, 4), 6.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto room = room_from(rows, nullptr, entity_xml("enemy", 3, 3) + c.extra);
        room->enter(nullptr);
        room->get_player()->set_position(Point2f(10, 3.5f));
        auto enemy = first_enemy(*room);

        const Track t = pace(*room, *enemy, 12);
        EXPECT_GE(t.turns, 3);
        EXPECT_NEAR(t.min_x, 2.0f, 0.1f);
        EXPECT_NEAR(t.max_x, c.right_end, 0.1f);
        EXPECT_FLOAT_EQ(t.max_y, 3.0f) << "it fell off";
    }
}
