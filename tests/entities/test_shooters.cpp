// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cannons and their rockets.
#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "entities/cannon.h"
#include "entities/rocket.h"
#include "entities/spark.h"
#include "tests/world/world_fixture.h"
#include "world/logic_step.h"
#include "world/entity_factory.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

namespace {

// Steps cannons and rockets by hand, one logic step at a time, and judges them by the two lists
// each step fills. A cannon's shot shows as a Rocket in the spawned list; a rocket's end shows as
// itself in the removed list, with its sparks in the spawned one. Those lists stay local to the
// tests, so nothing spawned is stepped further. Sounds are read from the room's events instead,
// which pile up until taken.
constexpr float logic_step = logic_step_seconds;

// The room is entered before it is returned because the rocket tests go on to fetch its player and
// move it out of the flight path.
std::shared_ptr<Room> entered(const std::vector<String>& rows, const String& entities = "") {
    auto room = room_from(rows, nullptr, entities);
    room->enter(nullptr);
    return room;
}

// Keeps the order of the list and skips whatever is not a Rocket, so an empty result means no
// shot.
std::vector<std::shared_ptr<Rocket>> rockets_in(const Entity_List& list) {
    std::vector<std::shared_ptr<Rocket>> found;
    for (const auto& e : list)
        if (auto r = std::dynamic_pointer_cast<Rocket>(e)) found.push_back(r);
    return found;
}

// The room's sounds since its events were last taken.
int times_played(const Room& room, const String& prefix) {
    int n = 0;
    // rfind with start 0 can match only at the front, which makes this a prefix test; each match
    // adds 1.
    for (const auto& s : room.get_events()) n += s.kind == Step_Event::Kind::sound && s.sound.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST(Cannon, FirstShotAtDelayPlusIntervalThenEveryInterval) {
    auto room = entered(grid(10, 10), entity_xml("cannon", 2, 2, {{"interval", "1"}, {"delay", "0.5"}}));
    auto cannon = std::dynamic_pointer_cast<Cannon>(room->get_entities()[0]);
    ASSERT_TRUE(cannon);
    EXPECT_FLOAT_EQ(cannon->get_interval(), 1.0f);
    EXPECT_FLOAT_EQ(cannon->get_delay(), 0.5f);

    std::vector<int> shots;
    // A step is 0.03 s, so 160 steps run to 4.8 s: past the fourth shot at 4.5 s and short of a
    // fifth at 5.5 s.
    for (int step = 1; step <= 160; ++step) {
        Entity_List spawned, removed;
        cannon->step(logic_step, spawned, removed);
        if (!rockets_in(spawned).empty()) shots.push_back(step);
    }
    const float due[] = {1.5f, 2.5f, 3.5f, 4.5f};
    ASSERT_EQ(shots.size(), std::size(due));
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // In the first step whose clock has reached the time: never early,
        // never more than one step late.
        const float at = static_cast<float>(shots[i]) * logic_step;
        EXPECT_GE(at + 1e-4f, due[i]) << "shot " << i;
        // This also rules out drift. If the clock began afresh at each shot, a 1 s interval would
        // take 34 steps, and shots at steps 50, 84 and 118 would put the third at 3.54 s, beyond
        // the 3.53 s allowed. The small slack is for rounding where a due time falls right on a
        // step, as 1.5 s does on step 50.
        EXPECT_LT(at, due[i] + logic_step + 1e-4f) << "shot " << i;
    }
}

// However the file asks, a cannon fires at most four rockets a second: no
// interval, a tiny one or a negative delay used to fire every step.
TEST(Cannon, IntervalHasAFloorAndDelayIsNeverNegative) {
    const struct {
        const char *interval, *delay;
        float read_interval, read_delay;
        // An upper bound from the interval alone: 3 / 0.25 = 12 and 3 / 0.3 = 10.
        int most_shots;  // in 3 s
    } cases[] = {
        {"0", "0", 0.25f, 0, 12},  {"-4", "0", 0.25f, 0, 12}, {"0.1", "-1000", 0.25f, 0, 12},
        {"0.3", "0", 0.3f, 0, 10}, {"1", "0.5", 1, 0.5f, 3},
    };
    auto room = entered(grid(10, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.interval) + " " + c.delay);
        auto cannon = std::dynamic_pointer_cast<Cannon>(create_entity("cannon", Point2f(4, 4)));
        cannon->apply_property("interval", c.interval);
        cannon->apply_property("delay", c.delay);
        // create_entity leaves the cannon without a room, and it never joins the room's own list,
        // so only the loop below steps it.
        cannon->set_room(room);
        EXPECT_FLOAT_EQ(cannon->get_interval(), c.read_interval);
        EXPECT_FLOAT_EQ(cannon->get_delay(), c.read_delay);
        int shots = 0;
        for (int step = 0; step < 100; ++step) {
            Entity_List spawned, removed;
            cannon->step(logic_step, spawned, removed);
            shots += static_cast<int>(rockets_in(spawned).size());
        }
        // One shot fewer is allowed for the delay and for rounding to whole steps. With interval 1
        // and delay 0.5 the shots come at 1.5 s and 2.5 s, which is 2 and not 3.
        EXPECT_GE(shots, c.most_shots - 1);
        EXPECT_LE(shots, c.most_shots);
    }
}

TEST(Cannon, LaunchVelocityByDirectionAndPower) {
    const struct {
        const char* direction;
        const char* power;  // nullptr: the default
        // The upward speed is 4 times the power: "2" gives -8, "0" gives 0, and the default acts
        // as 1. A power that is no number, "half", counts as 0. Sideways, up fires like right and
        // down like left.
        Vector2f launch;
        const char* texture;
    } cases[] = {
        {"up", nullptr, {10, -4}, "cannon"},    {"right", nullptr, {10, -4}, "cannon"},
        {"down", nullptr, {-10, -4}, "cannon"}, {"left", nullptr, {-10, -4}, "cannon_left"},
        {"right", "0", {10, 0}, "cannon"},      {"left", "2", {-10, -8}, "cannon_left"},
        {"up", "half", {10, 0}, "cannon"},
    };
    auto room = entered(grid(10, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.direction) + " " + (c.power ? c.power : "-"));
        auto cannon = std::dynamic_pointer_cast<Cannon>(create_entity("cannon", Point2f(4, 4)));
        cannon->apply_property("direction", c.direction);
        cannon->apply_property("interval", "0.25");
        if (c.power) cannon->apply_property("power", c.power);
        cannon->set_room(room);

        Entity_List spawned, removed;
        // An interval of 0.25 s is reached in the ninth step (0.27 s), so ten steps suffice. The
        // lists are kept across steps, and stopping at the first rocket leaves exactly one to
        // check.
        for (int i = 0; i < 10 && rockets_in(spawned).empty(); ++i) cannon->step(logic_step, spawned, removed);
        const auto rockets = rockets_in(spawned);
        ASSERT_EQ(rockets.size(), 1u);
        EXPECT_FLOAT_EQ(rockets[0]->get_velocity().x, c.launch.x);
        EXPECT_FLOAT_EQ(rockets[0]->get_velocity().y, c.launch.y);
        // Centred on the cannon's centre.
        EXPECT_EQ(rockets[0]->get_center(), cannon->get_center());

        Varno::Headless::clear_draws();
        paint(*cannon, 16);
        ASSERT_EQ(Varno::Headless::draws().size(), 1u);
        EXPECT_EQ(Varno::Headless::draws()[0].texture, c.texture);
    }
}

TEST(Rocket, ExplodesAfterItsFlightTimeInOpenSpace) {
    // Tall enough that a rocket dropped from near the top falls for 2.5 s.
    auto room = entered(grid(80, 60));
    auto rocket = std::make_shared<Rocket>(room, Point2f(4, 2), Vector2f(0, 0));
    room->add_entity(rocket);
    room->get_player()->set_position(Point2f(0, 58));
    // Drops the events of entering and setting up, so that the sound counts below start from
    // nothing.
    room->take_events();

    int steps = 0;
    Entity_List last_spawned;
    // The limit of 200 steps, 6 s, ends the loop even if the rocket never goes off.
    while (steps < 200) {
        Entity_List spawned, removed;
        rocket->step(logic_step, spawned, removed);
        ++steps;
        if (!removed.empty()) {
            ASSERT_EQ(removed[0], rocket);
            last_spawned = spawned;
            break;
        }
        ASSERT_EQ(times_played(*room, "rocket"), 0);
    }
    // Running out of flight time removes the rocket without setting the exploded flag, unlike
    // hitting a block, so the loop above watches the removed list.
    EXPECT_FALSE(rocket->is_exploded());
    EXPECT_GE(rocket->get_flight_time(), Rocket::flight_limit);
    // One step earlier the time was still under the limit, so the rocket went in the first step
    // that reached it.
    EXPECT_LT(rocket->get_flight_time() - logic_step, Rocket::flight_limit);
    EXPECT_EQ(last_spawned.size(), 16u);
    int rocket_sparks = 0;
    for (const auto& e : last_spawned)
        rocket_sparks += std::dynamic_pointer_cast<Spark>(e)->get_texture_name() == "rocket";
    EXPECT_EQ(rocket_sparks, 8);
    EXPECT_EQ(times_played(*room, "rocket"), 1);
}

TEST(Rocket, ExplodesInTheStepItsBoxEntersABlock) {
    auto rows = grid(12, 10);
    // Turns column 8 into a wall of blocks over the full height, so the rocket meets it whatever
    // its fall.
    for (auto& r : rows) r[8] = '_';
    auto room = entered(rows);
    room->get_player()->set_position(Point2f(0, 8));
    auto rocket = std::make_shared<Rocket>(room, Point2f(6.5f, 5), Vector2f(10, 0));
    for (int step = 0; step < 10 && !rocket->is_exploded(); ++step) {
        Entity_List spawned, removed;
        rocket->step(logic_step, spawned, removed);
        // The box is one cell wide and the wall's left side is at x = 8: at 6.9 the right edge is
        // 7.9 and still clear, at 7.1 it is 8.1 and inside. Comparing in each step catches an
        // explosion that comes too early as well as one too late.
        const bool in_block = rocket->get_position().x + 1 > 8;
        EXPECT_EQ(rocket->is_exploded(), in_block) << "step " << step;
        EXPECT_EQ(removed.size(), in_block ? 1u : 0u);
    }
    EXPECT_TRUE(rocket->is_exploded());
}

TEST(Rocket, ExplodesOnAClearOverlapWithASolidEntityButPassesAnOpenGate) {
    for (const char* state : {"closed", "open"}) {
        SCOPED_TRACE(state);
        auto room = entered(grid(12, 10), entity_xml("gate", 3, 2, {{"height", "6"}, {"default", state}}));
        step_room(*room, logic_step);  // the gate enters the cell index
        room->get_player()->set_position(Point2f(11, 8));
        auto rocket = std::make_shared<Rocket>(room, Point2f(5.5f, 5), Vector2f(-10, 0));
        // Twelve steps at 10 cells/s cover about 3.6 cells, enough to take an unhindered rocket
        // from 5.5 to below 2.
        for (int step = 0; step < 12 && !rocket->is_exploded(); ++step) {
            Entity_List spawned, removed;
            rocket->step(logic_step, spawned, removed);
        }
        if (String(state) == "closed") {
            EXPECT_TRUE(rocket->is_exploded());
            EXPECT_GT(rocket->get_position().x, 2.0f);
        } else {
            EXPECT_FALSE(rocket->is_exploded());
            // Left of x = 2 the one-cell box has wholly passed the gate's column, which begins at
            // 3.
            EXPECT_LT(rocket->get_position().x, 2.0f);
        }
    }
}
