// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/collision.h"

#include <optional>

#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

struct Blocker {
    Point2f at;
    bool solid;
};

struct Move_Case {
    const char* what;
    std::vector<Point2i> blocks;
    std::optional<Blocker> other;
    Point2f from, to;
    Point2f expected;
    std::vector<Direction> sides;
};

}  // namespace

TEST(Move_Entity, CellsAndSolidEntitiesStopTheMove) {
    const Move_Case cases[] = {
        {"block in the next column stops", {{3, 1}}, {}, {2, 1}, {2.4f, 1}, {2, 1}, {right}},
        {"block two columns on does not", {{4, 1}}, {}, {2, 1}, {2.4f, 1}, {2.4f, 1}, {}},
        {"edge on a boundary tests the column before", {{4, 1}}, {}, {2.5f, 1}, {3, 1}, {3, 1}, {}},
        {"lands on a floor, x unchanged", {{2, 5}, {3, 5}}, {}, {2.2f, 3.8f}, {2.3f, 4.3f}, {2.3f, 4}, {down}},
        {"diagonal onto a corner lands through phase 3", {{4, 5}}, {}, {2.9f, 3.95f}, {3.2f, 4.1f}, {3.2f, 4}, {down}},
        {"moving left into a block", {{2, 1}}, {}, {3, 1}, {2.6f, 1}, {3, 1}, {left}},
        {"head against a ceiling", {{2, 1}}, {}, {2, 2.1f}, {2, 1.8f}, {2, 2}, {up}},
        {"wall then floor: both phases", {{4, 3}, {2, 5}, {3, 5}}, {}, {2.8f, 3.8f}, {3.2f, 4.2f}, {3, 4}, {right, down}},
        {"no move, no collide", {{2, 2}}, {}, {2, 1}, {2, 1}, {2, 1}, {}},
        {"solid entity stops the mover at its edge", {}, Blocker{{2.1f, 1}, true}, {1, 1}, {1.3f, 1}, {1.1f, 1}, {right}},
        {"touching entities do not block", {}, Blocker{{2.3f, 1}, true}, {1, 1}, {1.3f, 1}, {1.3f, 1}, {}},
        {"an open gate never blocks", {}, Blocker{{2.1f, 1}, false}, {1, 1}, {1.3f, 1}, {1.3f, 1}, {}},
        {"falling onto a solid entity", {}, Blocker{{2, 3}, true}, {2, 1.8f}, {2, 2.2f}, {2, 2}, {down}},
    };
    for (const auto& c : cases) {
        auto room = room_from(grid(10, 10));
        for (const auto& b : c.blocks) room->set_cell(b, cell_kinds().block());
        auto mover = std::make_shared<Probe>(c.from);
        mover->set_solid(true);  // the mover is in its own list and must not block itself
        room->add_entity(mover);
        mover->set_position(c.to);
        Entity_Refs candidates{mover.get()};
        if (c.other) {
            auto other = std::make_shared<Probe>(c.other->at, Vector2f(1, 1), false);
            other->set_solid(c.other->solid);
            room->add_entity(other);
            candidates.push_back(other.get());
        }
        move_entity(*room, mover, candidates);
        EXPECT_NEAR(mover->get_position().x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(mover->get_position().y, c.expected.y, 1e-5f) << c.what;
        EXPECT_EQ(mover->collisions, c.sides) << c.what;
    }
}

TEST(Move_Entity, GridEdgeStopsUnlessTheRoomIsTheLastOne) {
    for (const bool open : {false, true}) {
        auto room = open ? open_room_from(grid(5, 5)) : room_from(grid(5, 5));
        // Not attached, so nothing clamps the box that now reaches column 5.
        auto mover = std::make_shared<Probe>(Point2f(3.9f, 2));
        mover->set_position({4.2f, 2});
        move_entity(*room, mover, {});
        const bool walled = !open;
        EXPECT_EQ(mover->collisions.size(), walled ? 1u : 0u) << open;
    }
}

// Everything outside the grid is block, however far out: an entity placed
// well beyond the edge is held there as it would be beside the edge (the
// last room, open to space, holds nothing).
TEST(Move_Entity, OutsideTheGridTheWallsHoldAsInside) {
    const struct {
        Point2f from, to;
        Direction side;
    } cases[] = {
        {{3, -5}, {3.2f, -5}, right},  // above the grid, moving along it
        {{3, 14}, {2.8f, 14}, left},   // below it
        {{-5, 3}, {-5, 3.2f}, down},   // left of it, falling
        {{14, 3}, {14, 2.8f}, up},     // right of it, rising
        {{-1, 3}, {-1, 3.2f}, down},   // on the ring next to the edge
        {{-40, -40}, {-39.8f, -40}, right},
    };
    for (const bool open : {false, true}) {
        for (const auto& c : cases) {
            auto room = open ? open_room_from(grid(10, 10)) : room_from(grid(10, 10));
            // Not attached, so nothing clamps the box into the grid.
            auto mover = std::make_shared<Probe>(c.from);
            mover->set_position(c.to);
            move_entity(*room, mover, {});
            const bool walled = !open;
            const std::vector<Direction> expected = walled ? std::vector<Direction>{c.side} : std::vector<Direction>{};
            EXPECT_EQ(mover->collisions, expected) << open << " from " << c.from.x << "," << c.from.y;
            EXPECT_EQ(mover->get_position(), walled ? c.from : c.to) << open << " " << c.from.x;
        }
    }
}

TEST(Box_Overlap, StrictAndInsetTests) {
    struct Case {
        Point2f a, b;
        Vector2f b_size;
        bool overlap, inset;
    } cases[] = {
        {{0, 0}, {1, 0}, {1, 1}, false, false},        // sharing an edge
        {{0, 0}, {0.9f, 0}, {1, 1}, true, false},      // 0.1 deep: a touch, not a clear one
        {{0, 0}, {0.7f, 0.7f}, {1, 1}, true, true},    // 0.3 deep on both axes
        {{0, 0}, {0.7f, 0.85f}, {1, 1}, true, false},  // deep in x, shallow in y
        {{0, 0}, {-0.7f, -0.7f}, {1, 1}, true, true},
    };
    for (const auto& c : cases) {
        Probe a(c.a), b(c.b, c.b_size);
        EXPECT_EQ(boxes_overlap(a, b), c.overlap) << c.b.x << "," << c.b.y;
        EXPECT_EQ(boxes_overlap_inset(a, b), c.inset) << c.b.x << "," << c.b.y;
    }
    // The inset test reads the previous positions.
    Probe a({0, 0}), b({5, 5});
    b.set_position({0.5f, 0.5f});
    EXPECT_TRUE(boxes_overlap(a, b));
    EXPECT_FALSE(boxes_overlap_inset(a, b));
}
