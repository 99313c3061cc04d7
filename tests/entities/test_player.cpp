// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "engine/platform/input.h"
#include "engine/platform/joysticks.h"
#include "engine/audio/sound.h"
#include "engine/video/video.h"
#include "entities/bullet.h"
#include "entities/checkpoint.h"
#include "entities/door.h"
#include "entities/player.h"
#include "tests/world/world_fixture.h"
#include "world/logic_step.h"
#include "world/entity_factory.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

namespace {

// Expected distances and fades are worked out from this value and follow it if it changes. Step
// counts written as plain numbers, such as the 65 in the respawn test, don't.
constexpr float dt = logic_step_seconds;

int sounds_starting(const String& prefix) {
    int n = 0;
    for (const auto& s : Varno::played_sounds()) n += s.name.rfind(prefix, 0) == 0;
    return n;
}

// A room 20 x 10 with a block floor on row 9; the player enters by the
// left door and stands on the floor.
struct Player_Test : ::testing::Test {
    void SetUp() override {
        use_recording_engine();
        Varno::Headless::reset();
    }
    // A failed ASSERT leaves the test body before it can release its keys. The reset here still
    // runs, so a held key doesn't reach the next test.
    void TearDown() override { Varno::Headless::reset(); }

    void build(const String& entities = "", const std::vector<String>& extra_rows = {}) {
        for (const int k : {'a', 'd', 'w', 's'}) Varno::Headless::set_key_held(k, false);
        std::vector<String> rows = grid(20, 9);
        for (std::size_t i = 0; i < extra_rows.size(); ++i) rows[rows.size() - extra_rows.size() + i] = extra_rows[i];
        rows.push_back(String(20, '_'));
        room = room_from(rows, &services, entity_xml("door", 0, 7, {{"height", "2"}, {"door_name", "in"}}) + entities,
                         "test.xml", "in");
        room->enter(nullptr);
        player = std::static_pointer_cast<Player>(room->get_player());
    }
    void place(const Point2f& at) {
        player->set_position(at);
        player->set_previous_position(at);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step_room(*room, dt);
    }
    void settle() {
        steps(3);
        ASSERT_TRUE(player->is_on_ground());
    }
    // What one airborne physics step makes of a velocity in this room.
    Vector2f one_flight_step(const Vector2f& launch) {
        auto probe = std::make_shared<Probe>(Point2f(5, 2));
        probe->set_room(room);
        probe->set_velocity(launch);
        Entity_List s, r;
        probe->step(dt, s, r);
        return probe->get_velocity();
    }

    Stub_Services services;
    std::shared_ptr<Room> room;
    std::shared_ptr<Player> player;
};

// A jump off a ladder along a direction: 9.6 cells/s that way.
Vector2f row_leap(const Vector2f& direction) { return direction * 9.6f; }

void expect_near(const Vector2f& a, const Vector2f& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

}  // namespace

TEST_F(Player_Test, EntersOnTheFloorBesideTheDoorAndStaysThere) {
    build();
    // Beside the door in column 0 and level with its top. The feet are then at 8.5, so the player
    // drops half a cell, to y 7.5.
    EXPECT_EQ(player->get_position(), Point2f(1, 7));
    steps(20);
    EXPECT_TRUE(player->is_on_ground());
    EXPECT_NEAR(player->get_position().y, 7.5f, 1e-5f);
    // The short fall drifted it a little toward +x; on the floor it stays put.
    const Point2f landed = player->get_position();
    EXPECT_GT(landed.x, 1);
    steps(10);
    EXPECT_NEAR(player->get_position().x, landed.x, 1e-5f);
    EXPECT_NEAR(player->get_position().y, landed.y, 1e-5f);
}

TEST_F(Player_Test, JumpsLeaveAtNinePointSixAlongTheirPush) {
    struct Case {
        const char* what;
        int key;
        Vector2f launch;
    } cases[] = {{"standing", 0, {0, -9.6f}}, {"walking right", 'd', Vector2f(4.2f, -5.4f).normalized() * 9.6f}};
    for (const auto& c : cases) {
        build();
        place({5, 7.5f});
        settle();
        if (c.key) Varno::Headless::set_key_held(c.key, true);
        Varno::clear_played_sounds();
        player->jump_request = true;
        step_room(*room, dt);
        expect_near(player->get_velocity(), one_flight_step(c.launch));
        EXPECT_FALSE(player->is_on_ground()) << c.what;
        EXPECT_EQ(sounds_starting("jump"), 1) << c.what;
        if (c.key) Varno::Headless::set_key_held(c.key, false);
    }
    EXPECT_NEAR(cases[1].launch.x, 5.89f, 0.01f);
    EXPECT_NEAR(cases[1].launch.y, -7.58f, 0.01f);
}

TEST_F(Player_Test, AStepPlaysAndRumblesNothingItselfButNamesItAll) {
    build();
    place({5, 7.5f});
    settle();
    Varno::clear_played_sounds();
    Varno::get_Joysticks().set_xinput_vibration(0, 0.25f, 0.25f);
    player->jump_request = true;
    room->step(dt);
    EXPECT_TRUE(Varno::played_sounds().empty());
    EXPECT_FLOAT_EQ(Varno::get_Joysticks().get_last_vibration().left, 0.25f);
    // The jump's sound as it was heard before: named in the step, variant picked.
    const Step_Events& events = room->get_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Step_Event::Kind::sound);
    EXPECT_EQ(events[0].sound.rfind("jump", 0), 0u) << events[0].sound;
    EXPECT_EQ(events[1].kind, Step_Event::Kind::rumble);
    // Events nobody took are gone at the next step; taken ones are played in order.
    room->step(dt);
    ASSERT_EQ(room->get_events().size(), 1u);
    EXPECT_EQ(room->get_events()[0].kind, Step_Event::Kind::rumble);
    hand_on(*room);
    EXPECT_TRUE(room->get_events().empty());
    EXPECT_FLOAT_EQ(Varno::get_Joysticks().get_last_vibration().left, player->rumble_left);
}

TEST_F(Player_Test, JumpRequestInTheAirIsDropped) {
    build();
    place({5, 3});
    player->jump_request = true;
    step_room(*room, dt);
    EXPECT_FALSE(player->jump_request);
    EXPECT_GT(player->get_velocity().y, 0);
}

TEST_F(Player_Test, KeysOverrideTheStickUnlessBothOfAPairAreHeld) {
    struct Case {
        bool a, d;
        float stick, speed;
    } cases[] = {{false, false, 0.5f, 2.1f}, {true, true, 0.5f, 2.1f}, {false, true, -1, 4.2f}, {true, false, 1, -4.2f}};
    for (const auto& c : cases) {
        build();
        place({5, 7.5f});
        settle();
        Varno::Headless::set_key_held('a', c.a);
        Varno::Headless::set_key_held('d', c.d);
        player->move_x = c.stick;
        const float x = player->get_position().x;
        step_room(*room, dt);
        // One step on the ground: the walking speed is kept by the physics.
        EXPECT_NEAR(player->get_position().x - x, c.speed * dt, 1e-5f) << c.a << c.d;
    }
}

TEST_F(Player_Test, QuietFirstStepsGiveNoSideRumbleOrLandSound) {
    // Both rounds run the same four steps with a fresh player. The land sound has to be there with
    // 0 and missing with 2, so the silent round can't pass merely because nothing was touched.
    for (const int quiet : {2, 0}) {
        build();
        place({18.5f, 7.5f});  // hold right into the grid's edge
        player->quiet_steps = quiet;
        player->move_x = 1;
        Varno::clear_played_sounds();
        steps(4);
        EXPECT_EQ(sounds_starting("land") > 0, quiet == 0) << quiet;
    }
}

TEST_F(Player_Test, LandingRumblesAndTheRumbleFades) {
    build();
    place({5, 6});
    player->quiet_steps = 0;
    Varno::clear_played_sounds();
    int step_count = 0;
    while (!player->is_on_ground() && step_count++ < 100) step_room(*room, dt);
    step_room(*room, dt);  // the landing is seen in the player's next step
    EXPECT_NEAR(player->rumble_left, 0.3f, 1e-5f);
    EXPECT_EQ(sounds_starting("land"), 1);
    EXPECT_FLOAT_EQ(Varno::get_Joysticks().get_last_vibration().left, player->rumble_left);
    step_room(*room, dt);
    EXPECT_NEAR(player->rumble_left, 0.3f * 0.7f, 1e-5f);
}

TEST_F(Player_Test, LadderGrabDependsOnTheFloorBelowIt) {
    struct Case {
        const char* what;
        char below_ladder;  // the floor cell under the ladder's column
        int key;
        bool grabs;
    } cases[] = {
        {"foot of a ladder, down", '_', 's', false},
        {"foot of a ladder, up", '_', 'w', true},
        {"ladder through a gap, down", '.', 's', true},
    };
    for (const auto& c : cases) {
        // build() has a closed floor, so the room is put together here with a floor that can have
        // a gap in column 5. The ladder reaches down into that row.
        String floor(20, '_');
        floor[5] = c.below_ladder;
        std::vector<String> rows = grid(20, 9);
        rows.push_back(floor);
        room = room_from(rows, &services,
                         entity_xml("ladder", 5, 7) + entity_xml("ladder", 5, 8) + entity_xml("ladder", 5, 9), "t.xml");
        room->enter(nullptr);
        player = std::static_pointer_cast<Player>(room->get_player());
        // The player covers 4.6 to 5.6, so it overlaps the ladder and still stands on column 4
        // when column 5 is a gap. Being 0.4 off the ladder also makes the snap to x 5 visible.
        place({4.6f, 7.5f});
        settle();
        // A grab that lands on the floor ends at once while 's' is held; the
        // next step, snapped over the gap, holds.
        Varno::Headless::set_key_held(c.key, true);
        steps(3);
        Varno::Headless::set_key_held(c.key, false);
        EXPECT_EQ(player->is_on_ladder(), c.grabs) << c.what;
        if (c.grabs) {
            EXPECT_FLOAT_EQ(player->get_position().x, 5) << c.what;
        }
    }
}

TEST_F(Player_Test, TwoLaddersSideBySideSnapToTheLeftOne) {
    build(entity_xml("ladder", 5, 4) + entity_xml("ladder", 6, 4));
    place({5.6f, 4});
    step_room(*room, dt);  // index the ladders
    player->move_y = -1;
    step_room(*room, dt);
    ASSERT_TRUE(player->is_on_ladder());
    EXPECT_FLOAT_EQ(player->get_position().x, 5);
    step_room(*room, dt);
    // Climbing moves at walking speed, nothing else.
    EXPECT_EQ(player->get_velocity(), Vector2f(0, -4.2f));
}

TEST_F(Player_Test, LadderJumpsFollowTheAimAndNoAimDropsTheJump) {
    build(entity_xml("ladder", 5, 3) + entity_xml("ladder", 5, 4) + entity_xml("ladder", 5, 5));
    place({5, 3.5f});
    step_room(*room, dt);
    player->move_y = -1;
    step_room(*room, dt);
    player->move_y = 0;
    step_room(*room, dt);
    ASSERT_TRUE(player->is_on_ladder());

    // No aim: nothing to jump along, so the player keeps holding on.
    player->jump_request = true;
    step_room(*room, dt);
    EXPECT_TRUE(player->is_on_ladder());
    EXPECT_FALSE(std::isnan(player->get_velocity().x) || std::isnan(player->get_velocity().y));
    EXPECT_FALSE(player->jump_request);

    player->aim_x = 1;
    player->aim_y = 0;
    player->jump_request = true;
    step_room(*room, dt);
    EXPECT_FALSE(player->is_on_ladder());
    expect_near(player->get_velocity(), one_flight_step({9.6f, 0}));
    EXPECT_GT(player->get_ladder_cooldown(), 0);
}

TEST_F(Player_Test, TheAimKeyTurnsTheAimOnALadderAndTheJumpLeapsAlongIt) {
    build(entity_xml("ladder", 5, 3) + entity_xml("ladder", 5, 4) + entity_xml("ladder", 5, 5));
    for (const int k : {int('a'), int('d'), int('w'), int('s'), int(SDLK_LSHIFT)})
        Varno::Headless::set_key_held(k, false);
    place({5, 3.5f});
    step_room(*room, dt);
    player->move_y = -1;
    step_room(*room, dt);
    player->move_y = 0;
    step_room(*room, dt);
    ASSERT_TRUE(player->is_on_ladder());
    const float turn = Player::key_aim_turn_rate * dt;  // degrees a step
    const auto dir = [](float side, float degrees) {
        const float r = degrees * Varno::Global::pi / 180;
        return Vector2f(side * std::cos(r), -std::sin(r));
    };
    // Each row holds its keys for some steps, then lets go of them all; the
    // player stays on the ladder without climbing, whatever the keys.
    struct Row {
        const char* what;
        std::vector<int> keys;
        int steps;
        Vector2f aim;
    } rows[] = {
        {"the aim key alone: up and ahead", {SDLK_LSHIFT}, 1, dir(1, 45)},
        {"with a: the other side, no step off", {SDLK_LSHIFT, 'a'}, 1, dir(-1, 45)},
        {"with s: flatter", {SDLK_LSHIFT, 's'}, 10, dir(-1, 45 - 10 * turn)},
        {"with w, long: straight up, no further", {SDLK_LSHIFT, 'w'}, 60, dir(-1, 90)},
        {"with s, long: straight down", {SDLK_LSHIFT, 's'}, 80, dir(-1, -90)},
        {"back up and right", {SDLK_LSHIFT, 'w', 'd'}, 20, dir(1, -90 + 20 * turn)},
        {"let go: the aim stays", {}, 3, dir(1, -90 + 20 * turn)},
    };
    const float y = player->get_position().y;
    for (const Row& row : rows) {
        for (const int k : row.keys) Varno::Headless::set_key_held(k, true);
        steps(row.steps);
        for (const int k : row.keys) Varno::Headless::set_key_held(k, false);
        EXPECT_TRUE(player->is_on_ladder()) << row.what;
        EXPECT_TRUE(player->is_key_aiming()) << row.what;
        expect_near(player->get_aim_direction(), row.aim);
        EXPECT_FLOAT_EQ(player->get_position().y, y) << row.what;
    }
    // The jump takes the kept aim, as a stick's would be taken.
    const Vector2f leap = player->jump_velocity();
    expect_near(leap, row_leap(rows[6].aim));
    player->jump_request = true;
    step_room(*room, dt);
    EXPECT_FALSE(player->is_on_ladder());
    expect_near(player->get_velocity(), one_flight_step(leap));
    EXPECT_FALSE(player->is_key_aiming());
}

TEST_F(Player_Test, ADirectionKeyPressedAloneDropsTheKeyAimAndClimbsOrStepsOff) {
    build(entity_xml("ladder", 5, 3) + entity_xml("ladder", 5, 4) + entity_xml("ladder", 5, 5));
    for (const int k : {int('a'), int('d'), int('w'), int('s'), int(SDLK_LSHIFT)})
        Varno::Headless::set_key_held(k, false);
    struct Case {
        int key;
        bool on_ladder_after;
    } cases[] = {{'w', true}, {'s', true}, {'d', false}};
    for (const Case& c : cases) {
        place({5, 3.5f});
        step_room(*room, dt);
        player->move_y = -1;
        step_room(*room, dt);
        player->move_y = 0;
        step_room(*room, dt);
        ASSERT_TRUE(player->is_on_ladder()) << char(c.key);
        Varno::Headless::set_key_held(SDLK_LSHIFT, true);
        steps(2);
        Varno::Headless::set_key_held(SDLK_LSHIFT, false);
        ASSERT_TRUE(player->is_key_aiming());
        const float y = player->get_position().y;
        Varno::Headless::set_key_held(c.key, true);
        steps(2);
        Varno::Headless::set_key_held(c.key, false);
        EXPECT_FALSE(player->is_key_aiming()) << char(c.key);
        EXPECT_EQ(player->is_on_ladder(), c.on_ladder_after) << char(c.key);
        if (c.on_ladder_after) {
            EXPECT_NE(player->get_position().y, y) << char(c.key);
        }
        EXPECT_EQ(player->get_aim_direction(), Vector2f()) << char(c.key);
        steps(10);
    }
}

TEST_F(Player_Test, ALadderGrabbedFromTheFloorHoldsThroughAJumpWithNoAim) {
    // The ladder stands on the floor: grabbed with 'w', the feet are still down.
    build(entity_xml("ladder", 5, 7) + entity_xml("ladder", 5, 8));
    place({5, 7.5f});
    settle();
    Varno::Headless::set_key_held('w', true);
    steps(2);
    Varno::Headless::set_key_held('w', false);
    ASSERT_TRUE(player->is_on_ladder());
    Varno::clear_played_sounds();

    // The player is on the ladder with its feet on the floor, so an ordinary jump from the ground
    // would be possible too. The sound and the cooldown show that neither kind of jump began.
    player->jump_request = true;
    steps(1);
    EXPECT_TRUE(player->is_on_ladder());
    EXPECT_EQ(sounds_starting("jump"), 0);
    EXPECT_EQ(player->get_ladder_cooldown(), 0);
    const Point2f before = player->get_position();
    // Still a ladder: climbing goes on at once.
    Varno::Headless::set_key_held('w', true);
    steps(2);
    Varno::Headless::set_key_held('w', false);
    EXPECT_LT(player->get_position().y, before.y);
}

TEST_F(Player_Test, DirectionKeysAreTheListsItIsGiven) {
    build();
    place({8, 7.5f});
    settle();
    player->direction_keys.right = {'l', SDLK_RIGHT};
    struct Case {
        int key;
        float vx;
    } cases[] = {{'d', 0}, {'l', 4.2f}, {SDLK_RIGHT, 4.2f}};
    for (const auto& c : cases) {
        Varno::Headless::set_key_held(c.key, true);
        steps(2);
        Varno::Headless::set_key_held(c.key, false);
        EXPECT_FLOAT_EQ(player->get_velocity().x, c.vx) << c.key;
        // Steps with the key released, so that the speed from one key isn't read as the result of
        // the next.
        steps(2);
    }
}

TEST_F(Player_Test, ShotsLeaveOnlyWithTheAimOutOfRest) {
    build();
    player->set_on_ladder(true);
    struct Case {
        Vector2f aim;
        bool fires;
    } cases[] = {{{0.3f, 0.3f}, false}, {{0, 0.8f}, true}};
    for (const auto& c : cases) {
        // The player is stepped directly and not through the room, so a bullet stays in this list
        // where it can be inspected. The aim's length decides whether it fires but not how fast:
        // 0.8 still gives the full 30.
        Entity_List spawned, removed;
        player->aim_x = c.aim.x;
        player->aim_y = c.aim.y;
        player->request_shoot();
        player->step(dt, spawned, removed);
        ASSERT_EQ(spawned.size(), c.fires ? 1u : 0u);
        if (c.fires) {
            auto bullet = std::dynamic_pointer_cast<Bullet>(spawned[0]);
            ASSERT_NE(bullet, nullptr);
            EXPECT_EQ(bullet->get_velocity(), Vector2f(0, 30));
        }
    }
}

TEST_F(Player_Test, DeathBurstsSparksAndRespawnsAtTheDoorTwoSecondsLater) {
    build(entity_xml("spike", 8, 8));
    place({7.5f, 7.5f});
    step_room(*room, dt);
    Varno::clear_played_sounds();
    const std::size_t before = room->get_entities().size();
    step_room(*room, dt);
    ASSERT_FALSE(player->is_alive());
    EXPECT_EQ(room->get_entities().size(), before + 64);
    EXPECT_EQ(sounds_starting("boom"), 1);
    // Both motors at full, fading by the step while dead.
    step_room(*room, dt);
    EXPECT_NEAR(Varno::get_Joysticks().get_last_vibration().left, 1 - dt, 1e-5f);
    EXPECT_NEAR(Varno::get_Joysticks().get_last_vibration().right, 1 - dt, 1e-5f);

    steps(65);  // 1.98 s dead
    EXPECT_FALSE(player->is_alive());
    step_room(*room, dt);
    EXPECT_TRUE(player->is_alive());
    EXPECT_EQ(player->get_position(), Point2f(1, 7.5f));
    EXPECT_EQ(player->get_velocity(), Vector2f());
}

// The harmless assist: a spike puts the player back where it last stood,
// alive, with the room as it was (the lever stays on); for a while after,
// spikes and foes pass through it, then they push it back again.
TEST_F(Player_Test, HarmlessHazardsPutThePlayerBackWhereItLastStood) {
    build(entity_xml("spike", 8, 8) + entity_xml("lever", 3, 8));
    player->harmless = true;
    room->set_lever_state(true);
    place({5, 7.5f});
    settle();
    const Point2f stood = player->get_position();
    // Thrown onto the spike from the air: back on the floor it left.
    place({7.8f, 7.5f});
    player->set_on_ground(false);
    Varno::clear_played_sounds();
    room->step(dt);
    EXPECT_TRUE(player->is_alive());
    const auto near = [](const Point2f& a, const Point2f& b) {
        return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < 0.02f;
    };
    EXPECT_TRUE(near(player->get_position(), stood));
    EXPECT_EQ(sounds_starting("boom"), 0);
    EXPECT_TRUE(room->get_lever_state());
    EXPECT_GT(player->get_hurt_grace(), 0);

    // Inside the grace the spike does nothing, and standing in it is no
    // place to be put back to; after the grace it pushes back again.
    place({7.8f, 7.5f});
    steps(3);
    EXPECT_NE(player->get_position(), stood);
    place(stood);
    steps(int(Player::hurt_grace_seconds / dt) + 1);
    EXPECT_EQ(player->get_hurt_grace(), 0);
    place({7.8f, 7.5f});
    room->step(dt);
    EXPECT_TRUE(player->is_alive());
    EXPECT_TRUE(near(player->get_position(), stood));

    // A player that has not stood anywhere in the room yet goes to its door.
    build(entity_xml("spike", 8, 8));
    player->harmless = true;
    place({12, 2});
    room->step(dt);  // in the air, as after a door
    place({7.8f, 7.5f});
    player->set_on_ground(false);
    room->step(dt);
    EXPECT_TRUE(player->is_alive());
    EXPECT_TRUE(near(player->get_position(), room->entry_spot()));
}

TEST_F(Player_Test, ADeathAfterACheckpointRespawnsAtTheLatestOneTouched) {
    build(entity_xml("checkpoint", 4, 8) + entity_xml("checkpoint", 12, 8) + entity_xml("spike", 15, 8));
    const auto first = std::static_pointer_cast<Checkpoint>(room->get_entities()[1]);
    const auto second = std::static_pointer_cast<Checkpoint>(room->get_entities()[2]);
    // Walked past in this order: the second one is where the player comes back.
    for (const float x : {4.2f, 12.3f}) {
        place({x, 7.5f});
        room->step(dt);
    }
    EXPECT_FALSE(first->is_reached());
    EXPECT_TRUE(second->is_reached());
    // Going back over the first one makes it the latest again.
    place({4.2f, 7.5f});
    room->step(dt);
    EXPECT_TRUE(first->is_reached());
    EXPECT_FALSE(second->is_reached());
    place({12.3f, 7.5f});
    room->step(dt);

    place({14.8f, 7.5f});
    steps(2);
    ASSERT_FALSE(player->is_alive());
    steps(70);
    ASSERT_TRUE(player->is_alive());
    EXPECT_NEAR(player->get_position().x, 12, 0.01f);
    EXPECT_NEAR(player->get_position().y, 7.5f, 0.01f);
    // The checkpoint outlives the death; the room read afresh forgets it.
    EXPECT_TRUE(second->is_reached());
    build(entity_xml("checkpoint", 12, 8) + entity_xml("spike", 15, 8));
    EXPECT_FALSE(room->get_checkpoint());
}

TEST_F(Player_Test, DecorationNeverChangesHowThePlayerMoves) {
    // A walk and a running jump through two placed pieces, and the same without them.
    std::vector<Point2f> path[2];
    for (int with = 0; with < 2; ++with) {
        build(with ? entity_xml("decoration", 7, 8, {{"piece", "fan"}}) + entity_xml("decoration", 9, 6) : "");
        place({5, 7.5f});
        settle();
        Varno::Headless::set_key_held('d', true);
        for (int i = 0; i < 60; ++i) {
            if (i == 10) player->jump_request = true;
            room->step(dt);
            path[with].push_back(player->get_position());
        }
        Varno::Headless::set_key_held('d', false);
    }
    EXPECT_EQ(path[0], path[1]);
    EXPECT_GT(path[1].back().x, 9) << "the walk went through both";
}

TEST_F(Player_Test, DeathStopsTheContactWalkBeforeADoor) {
    build(entity_xml("door", 19, 7, {{"target_room", "next"}}) + entity_xml("spike", 19, 7));
    const auto& list = room->get_entities();
    place({18.8f, 7});
    list[2]->set_previous_position(list[2]->get_position());  // as its own step would
    player->on_contacts(Entity_Refs{list[2].get(), list[1].get()});
    EXPECT_FALSE(player->is_alive());
    EXPECT_TRUE(doors_taken(*room).empty());

    // Nor does a later step, with the door ahead of the spike in the list.
    player->on_contacts(Entity_Refs{list[1].get(), list[2].get()});
    EXPECT_TRUE(doors_taken(*room).empty());
}

TEST(Door_Exit, ThresholdsByEdge) {
    struct Case {
        Point2f door;
        float player_x;
        bool leaves;
    } cases[] = {
        {{0, 5}, 0.2f, true},    {{0, 5}, 0.3f, false},   {{19, 5}, 18.8f, true},
        {{19, 5}, 18.7f, false}, {{18, 5}, 18.0f, false}, {{0, 0}, 0.1f, true},
    };
    for (const auto& c : cases) {
        Stub_Services services;
        auto room = room_from(grid(20, 15), &services,
                              entity_xml("door", int(c.door.x), int(c.door.y),
                                         {{"target_room", "next"}, {"target_door", "in"}}));
        room->enter(nullptr);
        auto door = room->find_door("");
        auto player = room->get_player();
        player->set_position({c.player_x, c.door.y});
        player->set_previous_position({c.player_x, c.door.y - 0.5f});
        player->on_contacts(Entity_Refs{door.get()});
        const auto taken = doors_taken(*room);
        ASSERT_EQ(taken.size(), c.leaves ? 1u : 0u) << c.door.x << " " << c.player_x;
        if (c.leaves) {
            EXPECT_EQ(taken[0].room, "next");
            EXPECT_EQ(taken[0].door, "in");
            EXPECT_FLOAT_EQ(room->get_exit_offset(), 1.5f);
        }
    }
}

TEST(Door_Exit, TargetsOutsideTheRoomsFolderLeadNowhere) {
    use_recording_engine();
    Varno::Headless::clear_console();
    Stub_Services services;
    auto room = room_from(grid(20, 15), &services, entity_xml("door", 0, 5, {{"target_room", "../../etc/passwd"}}));
    room->enter(nullptr);
    auto player = room->get_player();
    player->set_position({0.1f, 5});
    for (int i = 0; i < 3; ++i) player->on_contacts(Entity_Refs{room->find_door("").get()});
    EXPECT_TRUE(doors_taken(*room).empty());
    int warnings = 0;
    for (const auto& line : Varno::Headless::console_lines()) warnings += line.find("refused") != String::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Player_Test, DrawsTheLadderPairAndTheFlightItWouldMakeAndNothingWhileDead) {
    build(entity_xml("ladder", 5, 3) + entity_xml("ladder", 5, 4) + entity_xml("ladder", 5, 5));
    place({5, 3.5f});
    step_room(*room, dt);
    player->move_y = -1;
    step_room(*room, dt);
    player->move_y = 0;
    player->aim_x = 0.8f;
    player->aim_y = -0.6f;
    step_room(*room, dt);  // takes the aim
    ASSERT_TRUE(player->is_on_ladder());
    Varno::get_Video().set_2d();
    Varno::Headless::clear_draws();
    paint(*player, 16);
    const std::vector<Varno::Draw_Record> d = Varno::Headless::draws();
    ASSERT_GT(d.size(), 4u);
    // Lower body at the position, upper body a cell higher, both from the ladder frames.
    EXPECT_EQ(d[0].texture, "player");
    // (Drawn at whole pixels.)
    EXPECT_EQ(d[0].corners[0].x, 16 * 5);
    EXPECT_NEAR(d[0].corners[0].y, 16 * player->get_position().y, 1);
    EXPECT_NEAR(d[1].corners[0].y, 16 * (player->get_position().y - 1), 1);
    EXPECT_FLOAT_EQ(d[0].texture_coordinates[0].x, 4 / 8.0f);

    // The dots are where the jump then takes the player, step for step: the
    // flight is the game's own, bent by the spin. Big ones first.
    player->jump_request = true;
    EXPECT_EQ(d[2].texture, "dot_6");
    EXPECT_EQ(d.back().texture, "dot_4");
    for (std::size_t k = 2; k < d.size(); ++k) {
        steps(Player::preview_dot_every);
        if (player->is_on_ground()) break;
        const Point2f c = player->get_center();
        const float side = d[k].texture == "dot_6" ? 0.5f : 0.25f;
        EXPECT_NEAR(d[k].corners[0].x, 16 * (c.x - side / 2), 1) << k;
        EXPECT_NEAR(d[k].corners[0].y, 16 * (c.y - side / 2), 1) << k;
    }

    player->die();
    Varno::Headless::clear_draws();
    paint(*player, 16);
    EXPECT_TRUE(Varno::Headless::draws().empty());
}

TEST_F(Player_Test, TheFlightShownStopsAtAWallAndTheAssistShowsGroundJumps) {
    // A wall at column 9: the dots end before it.
    build(entity_xml("ladder", 5, 3) + entity_xml("ladder", 5, 4) + entity_xml("ladder", 5, 5),
          {"---------_----------", "---------_----------", "---------_----------", "---------_----------",
           "---------_----------", "---------_----------", "---------_----------", "---------_----------",
           "---------_----------"});
    place({5, 3.5f});
    step_room(*room, dt);
    player->move_y = -1;
    step_room(*room, dt);
    player->move_y = 0;
    player->aim_x = 1;
    step_room(*room, dt);
    Varno::get_Video().set_2d();
    Varno::Headless::clear_draws();
    paint(*player, 16);
    int dots = 0;
    for (const auto& r : Varno::Headless::draws()) {
        if (!(r.texture == "dot_6" || r.texture == "dot_4")) continue;
        ++dots;
        EXPECT_LE(r.corners[0].x / 16, 9 - 0.5f);
    }
    EXPECT_GT(dots, 0);
    EXPECT_LT(dots, Player::preview_steps / Player::preview_dot_every);

    // Standing on the floor: no dots, unless the preview assist is on.
    for (const bool assist : {false, true}) {
        place({2, 7.5f});
        settle();
        player->preview_all_jumps = assist;
        Varno::Headless::clear_draws();
        paint(*player, 16);
        int shown = 0;
        for (const auto& r : Varno::Headless::draws()) shown += r.texture == "dot_6" || r.texture == "dot_4";
        EXPECT_EQ(shown > 0, assist);
    }
}
