// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "entities/property_map.h"
#include "tests/world/world_fixture.h"
#include "world/logic_step.h"

using Varno::Point2f;
using Varno::Vector2f;

namespace {

// Checks the rules that entities share, using a bare probe: falling, facing, lifetime, collisions,
// properties, placement, cloning and the position drawn between steps. The fixture makes a new 20
// by 15 room for each test, and most tests attach a probe to it and step that probe alone with the
// game's own step length. Collisions are reported by hand through on_collide, so each rule is seen
// apart from the room's collision search. A separate test compares the property map with a plain
// list.
constexpr float dt = logic_step_seconds;

struct Base_Test : ::testing::Test {
    void SetUp() override { room = room_from(grid(20, 15)); }
    // The probe is one cell wide and high. It has to be in the room before it is stepped, since
    // the lever state and the bounds used by these tests belong to the room.
    std::shared_ptr<Probe> attached(const Point2f& at, bool dynamic = true) {
        auto p = std::make_shared<Probe>(at, Vector2f(1, 1), dynamic);
        room->add_entity(p);
        return p;
    }
    // Both lists are shared by all steps of a test and are not emptied between them, so a check on
    // removed covers every step so far.
    void step(const std::shared_ptr<Probe>& p) { p->step(dt, spawned, removed); }

    std::shared_ptr<Room> room;
    Entity_List spawned, removed;
};

}  // namespace

TEST_F(Base_Test, FirstAirborneStepGivesTheWorkedValuesForBothSpins) {
    struct Case {
        bool levers;
        float fall;
    } cases[] = {{false, 0.28801f}, {true, 0.18433f}};
    for (const auto& c : cases) {
        // The lever state selects the spin, and with it the size of the fall step.
        room->set_lever_state(c.levers);
        auto p = attached({5, 5});
        step(p);
        EXPECT_NEAR(p->get_fall_step().y, c.fall, 2e-5f) << c.levers;
        EXPECT_NEAR(p->get_velocity().y, c.fall, 2e-5f);
        EXPECT_TRUE(p->is_fall_started());
        // The take-off velocity includes the fall term of the first step.
        EXPECT_NEAR(p->get_takeoff_velocity().y, c.fall, 2e-5f);
    }
    // The loop left the levers on, so the spin is put back before the sideways drift is measured.
    room->set_lever_state(false);
    auto p = attached({5, 5});
    step(p);
    EXPECT_NEAR(p->get_velocity().x, 0.00432f, 2e-5f);
    // The position moves with the velocity already updated in this step. With the velocity from
    // before the step, which was zero, the probe would still be at 5.
    EXPECT_NEAR(p->get_position().y, 5 + 0.28801f * dt, 1e-5f);
}

TEST_F(Base_Test, FallSpeedIsFixedAtTakeOffAndGrowsWithSpeedTowardPlusX) {
    auto still = attached({5, 5});
    auto fast = attached({5, 5});
    fast->set_velocity(Vector2f(8, 0));
    step(still);
    step(fast);
    EXPECT_GT(fast->get_fall_step().y, still->get_fall_step().y);

    // The step before this line started the flight; nine more make ten equal additions, hence a
    // speed of ten times the fixed fall step.
    const float fixed = still->get_fall_step().y;
    for (int i = 0; i < 9; ++i) step(still);
    EXPECT_FLOAT_EQ(still->get_fall_step().y, fixed);
    EXPECT_NEAR(still->get_velocity().y, 10 * fixed, 1e-4f);  // about 9.6 cells/s^2
    EXPECT_GT(still->get_velocity().x, 0.00432f);             // drifts toward +x while falling

    // Landing clears the flight; the next take-off computes a new fall step.
    still->on_collide(down);
    EXPECT_FALSE(still->is_fall_started());
    EXPECT_EQ(still->get_takeoff_velocity(), Vector2f());
}

TEST_F(Base_Test, GroundedEntityKeepsItsHorizontalSpeedAndStillFeelsTheFallStep) {
    auto p = attached({5, 5});
    step(p);
    // Grounds the probe after its first airborne step. From then on x stays at exactly 3, without
    // the drift seen in flight, while the fall step is still added to y.
    p->on_collide(down);
    p->set_velocity(Vector2f(3, 0));
    step(p);
    EXPECT_FLOAT_EQ(p->get_velocity().x, 3);
    EXPECT_GT(p->get_velocity().y, 0);
}

TEST_F(Base_Test, StillThresholdAndFacing) {
    struct Case {
        float vx;
        bool still;
        bool facing_right;
    } cases[] = {{0.1f, false, true}, {-0.1f, false, false}, {0.05f, true, true}, {-0.09f, true, true}};
    for (const auto& c : cases) {
        auto p = attached({5, 5});
        // On the ground no sideways drift is added, so the speed under test reaches the check
        // unchanged.
        p->set_on_ground(true);
        p->set_velocity(Vector2f(c.vx, 0));
        step(p);
        EXPECT_EQ(p->stills, c.still ? 1 : 0) << c.vx;
        EXPECT_EQ(p->is_facing_right(), c.facing_right) << c.vx;
    }
}

TEST_F(Base_Test, NonDynamicEntityNeverMovesButKeepsItsClocks) {
    auto p = attached({5, 5}, false);
    p->set_velocity(Vector2f(4, 4));
    p->set_position({6, 6});
    // The velocity of 4 must not move it. The step still records the previous position, which is
    // why that reads 6 too, and still advances the animation.
    step(p);
    EXPECT_EQ(p->get_position(), Point2f(6, 6));
    EXPECT_EQ(p->get_previous_position(), Point2f(6, 6));
    EXPECT_FLOAT_EQ(p->get_animation()->get_clock(), dt);
}

TEST_F(Base_Test, LifetimeRemovesOnTheSeventeenthStepWithoutAdvancing) {
    auto p = attached({5, 5});
    p->set_lifetime(0.5f);
    // With a step of 0.03 seconds, 16 steps make 0.48 and the 17th makes 0.51, the first to pass
    // the lifetime of 0.5.
    for (int i = 1; i <= 16; ++i) step(p);
    EXPECT_TRUE(removed.empty());
    const float clock = p->get_animation()->get_clock();
    step(p);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], p);
    // The step that removes the entity ends before the animation is advanced, so the clock keeps
    // its value from the step before.
    EXPECT_FLOAT_EQ(p->get_animation()->get_clock(), clock);
}

// A hit clears the speed only when it points into the struck side: up clears -2 but keeps 2. A hit
// from below grounds the entity even while it moves up, and a value that names no side changes
// nothing.
TEST_F(Base_Test, CollideRulesPerSide) {
    struct Case {
        Direction side;
        Vector2f before, after;
        bool grounded;
    } cases[] = {
        {up, {1, -2}, {1, 0}, false},
        {up, {1, 2}, {1, 2}, false},
        {down, {1, 2}, {1, 0}, true},
        {down, {1, -2}, {1, -2}, true},
        {left, {-1, 2}, {0, 2}, false},
        {left, {1, 2}, {1, 2}, false},
        {right, {1, 2}, {0, 2}, false},
        {right, {-1, 2}, {-1, 2}, false},
        {static_cast<Direction>(7), {1, 2}, {1, 2}, false},
    };
    for (const auto& c : cases) {
        auto p = attached({5, 5});
        p->set_velocity(c.before);
        p->on_collide(c.side);
        EXPECT_EQ(p->get_velocity(), c.after) << c.side;
        EXPECT_EQ(p->is_on_ground(), c.grounded) << c.side;
    }
}

TEST_F(Base_Test, PropertiesDirectionAndSize) {
    auto p = attached({5, 5});
    // Reading a missing key gives an empty string and also inserts the key, as the count on the
    // next line shows. Code that only wants to look must not read this way.
    EXPECT_EQ(p->get_property("missing"), "");
    EXPECT_EQ(p->get_properties().count("missing"), 1u);

    // The rows depend on their order, since a refused word leaves the direction of the row before.
    // Capitals and a leading space are refused, so "Up" leaves left in place.
    struct Case {
        const char* value;
        bool known;
        Direction result;
    } directions[] = {{"left", true, left}, {"Up", false, left}, {"down", true, down}, {" right", false, down}};
    for (const auto& c : directions) {
        EXPECT_EQ(p->set_property("direction", c.value), c.known) << c.value;
        EXPECT_EQ(p->get_direction(), c.result) << c.value;
    }
    EXPECT_FALSE(p->set_property("colour", "red"));

    // A size is read as a leading whole number: "2.9" gives 2, "-3x" gives -3, and text without
    // digits gives 0. Too large a number stops at the greatest 32-bit integer.
    struct Size_Case {
        const char* value;
        float size;
    } sizes[] = {{"2", 2}, {"2.9", 2}, {"abc", 0}, {"-3x", -3}, {"99999999999999999999", 2147483647.0f}};
    for (const auto& c : sizes) {
        p->apply_property("width", c.value);
        EXPECT_FLOAT_EQ(p->get_size().x, c.size) << c.value;
        // The text is kept as it was given, not as the number read from it.
        EXPECT_EQ(p->get_properties().at("width"), c.value);
    }
    p->apply_property("direction", "right");
    EXPECT_EQ(p->get_direction(), right);
}

TEST_F(Base_Test, PlacementClampsIntoTheRoomOnlyWhileItExists) {
    auto p = attached({5, 5});
    p->set_position({-3, 500});
    // The probe is one cell in size, so the last place in a 20 by 15 room is (19, 14).
    EXPECT_EQ(p->get_position(), Point2f(0, 14));
    p->set_start_position({30, -1});
    EXPECT_EQ(p->get_start_position(), Point2f(19, 0));

    auto loose = std::make_shared<Probe>();
    loose->set_position({-3, 500});
    EXPECT_EQ(loose->get_position(), Point2f(-3, 500));
}

TEST_F(Base_Test, CloneCopiesFieldsAndOwnAnimationSeparatesTheClocks) {
    auto p = attached({5, 5});
    p->apply_property("door_name", "a");
    auto copy = std::static_pointer_cast<Probe>(p->clone());
    EXPECT_EQ(copy->get_properties(), p->get_properties());
    EXPECT_EQ(copy->get_room(), room);
    // A clone shares its animation with the original, and so its clock, until own_animation gives
    // it one of its own.
    EXPECT_EQ(copy->get_animation(), p->get_animation());
    copy->own_animation();
    p->get_animation()->advance(0.1f);
    EXPECT_FLOAT_EQ(copy->get_animation()->get_clock(), 0);
    copy->apply_property("door_name", "b");
    EXPECT_EQ(p->get_property("door_name"), "a");
}

// The codes are 0 left, 1 right, 2 top, 3 bottom and 4 for no edge. In a corner the left edge wins
// over top and bottom. Without a room the answer is 0, the same as for the left edge.
TEST_F(Base_Test, EdgeOfRoom) {
    struct Case {
        Point2f at;
        int edge;
    } cases[] = {{{0, 0}, 0}, {{0, 14}, 0}, {{19, 5}, 1}, {{5, 0}, 2}, {{5, 14}, 3}, {{18, 5}, 4}, {{0.5f, 5}, 4}};
    for (const auto& c : cases) {
        auto p = attached(c.at);
        p->set_position(c.at);
        EXPECT_EQ(p->edge_of_room(), c.edge) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(std::make_shared<Probe>(Point2f(5, 5))->edge_of_room(), 0);
}

// Long maps are looked up through their index: every lookup, insertion and
// removal must agree with the plain order (file keys first, later ones sorted),
// across the length where the index starts and stops.
TEST(Property_Map_Index, LongMapsKeepTheirOrderAndAnswersThroughInsertsAndRemovals) {
    Property_Map map;
    std::vector<std::pair<Varno::String, Varno::String>> expected;
    for (int i = 0; i < 30; ++i) {
        // As 7 and 30 share no factor, this gives each number from 0 to 29 once and out of order:
        // 0, 7, 14, 21, 28, 5. A map that sorted its file keys would be caught.
        const Varno::String key = "k" + std::to_string((i * 7) % 30);
        map[key] = std::to_string(i);
        expected.emplace_back(key, std::to_string(i));
    }
    map.end_file_order();
    for (const char* later : {"z", "a", "m"}) map[later] = later;
    expected.insert(expected.end(), {{"a", "a"}, {"m", "m"}, {"z", "z"}});
    // Compares the order by walking the map, then looks up every key, since the walk and the
    // lookup can go wrong separately.
    const auto agrees = [&] {
        if (!std::equal(map.begin(), map.end(), expected.begin(), expected.end())) return false;
        for (const auto& [key, value] : expected)
            if (map.find(key) == map.end() || map.at(key) != value) return false;
        return map.count("absent") == 0;
    };
    EXPECT_TRUE(agrees());
    // Down through the length where the index goes, and back up.
    while (expected.size() > 5) {
        // A third of the way in is always before the three later keys, so all 28 removals from 33
        // down to 5 take file keys and leave two.
        const auto victim = expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 3);
        // The map goes first, because the key passed to it lives in the entry that the next line
        // erases.
        ASSERT_TRUE(map.erase(victim->first));
        expected.erase(victim);
        ASSERT_TRUE(agrees()) << expected.size();
    }
    for (int i = 0; i < 20; ++i) {
        const Varno::String key = "n" + std::to_string(100 + i);
        map[key] = "v";
        expected.emplace_back(key, "v");
        std::sort(expected.begin() + 2, expected.end());  // 2 file keys are left, in their order
        ASSERT_TRUE(agrees()) << key;
    }
}

// Between two steps an entity is drawn part way along its last step's move,
// but only a move made in the room's last step, and no jump.
TEST_F(Base_Test, DrawnPositionGlidesAlongTheLastStepOnly) {
    const auto moved_by = [&](const Vector2f& v, bool step_room_after) {
        auto p = attached({5, 5});
        p->set_on_ground(true);
        room->step(dt);  // the room's step, in which p moves by v
        // Measured from where the step began, so this replaces whatever the step itself did to the
        // position.
        p->set_position(p->get_previous_position() + v);
        if (step_room_after) room->show_message("paused");  // a step in which nothing moves
        if (step_room_after) room->step(dt);
        return p;
    };
    struct Case {
        Vector2f move;
        bool stale;
        float drawn_x_at_half;  // from 5
    } cases[] = {
        {{0.2f, 0}, false, 5.1f},
        {{-1.5f, 0}, false, 4.25f},
        {{3, 0}, false, 8},       // a jump is drawn where it lands
        {{0.2f, 0}, true, 5.2f},  // the move was in an earlier step
    };
    for (const Case& c : cases) {
        // Each case gets its own room, so the message shown in a stale case cannot hold up another
        // one.
        room = room_from(grid(20, 15));
        const auto p = moved_by(c.move, c.stale);
        EXPECT_NEAR(p->drawn_position(0.5f).x, c.drawn_x_at_half, 1e-5f) << c.move.x << " " << c.stale;
        EXPECT_EQ(p->drawn_position(1), p->get_position());
        // Leaves out the jump of 3, which is drawn at its landing place even at the start of the
        // interval.
        if (!c.stale && c.move.x < 2) {
            EXPECT_EQ(p->drawn_position(0), p->get_previous_position());
        }
    }
    // Never stepped: drawn where it is.
    auto fresh = attached({3, 3});
    EXPECT_EQ(fresh->drawn_position(0.25f), fresh->get_position());
}
