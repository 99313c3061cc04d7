// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Levers, gate levers, terminals and walking characters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound.h"
#include "engine/ui/text_box.h"
#include "entities/gate.h"
#include "entities/gate_lever.h"
#include "entities/lever.h"
#include "entities/npc.h"
#include "entities/player.h"
#include "entities/terminal.h"
#include "presentation/sound_effects.h"
#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::String;

namespace {

// 8 x 5 cells of wall with a floor of blocks along the bottom row.
std::vector<String> floor_room() {
    auto rows = grid(8, 5);
    // With the floor's top at y = 4, a piece placed at y = 3 rests on it, and so does the
    // 1.5-cell-tall player at y = 2.5.
    rows[4] = String(8, '_');
    return rows;
}

std::shared_ptr<Room> entered(const std::vector<String>& rows, const String& entities,
                              Play_Services* services = nullptr) {
    auto room = room_from(rows, services, entities);
    room->enter(nullptr);
    return room;
}

// Null if the room has no player or it is of another class.
std::shared_ptr<Player> player_of(const Room& room) { return std::dynamic_pointer_cast<Player>(room.get_player()); }

// The room's sounds since its events were last taken.
int times_played(const Room& room, const String& name) {
    int n = 0;
    // The comparison adds 0 or 1. Reading the events leaves them in the room, so counts keep
    // growing until take_events(), and callers compare a count from before a use with one from
    // after it.
    for (const auto& s : room.get_events()) n += s.kind == Step_Event::Kind::sound && s.sound == name;
    return n;
}

// One trigger step with the player standing at `at` and the use key as given.
void use_at(Trigger& trigger, Player& player, const Point2f& at, bool use = true) {
    // The player is put in place directly and only this trigger is stepped, so nothing else in the
    // room moves or answers the key. The request is written on each call, even when false, so one
    // left from an earlier call cannot leak in.
    player.set_position(at);
    player.use_request = use;
    Entity_List spawned, removed;
    trigger.step(0.03f, spawned, removed);
}

}  // namespace

TEST(Lever, UsingEitherLeverFlipsBothAndTheSpin) {
    auto room = entered(floor_room(), entity_xml("lever", 2, 3) + entity_xml("lever", 6, 3));
    auto levers = all_of<Lever>(*room);
    ASSERT_EQ(levers.size(), 2u);
    auto player = player_of(*room);
    room->take_events();

    struct Use {
        int lever;
        bool on;
        // Switching on gives radius 200 and speed 0.8, switching off 160 and 1.0, with the two
        // rumble strengths swapped. Lever 1 is used twice running to show that a use flips the
        // shared state, whichever lever made the last change.
        float radius, angular_speed, rumble_left, rumble_right;
        const char* sound;
    } uses[] = {
        {0, true, 200, 0.8f, 1.0f, 0.5f, "trigger_up"},
        {1, false, 160, 1.0f, 0.5f, 1.0f, "trigger_down"},
        {1, true, 200, 0.8f, 1.0f, 0.5f, "trigger_up"},
    };
    for (const auto& u : uses) {
        SCOPED_TRACE(u.lever);
        const int before = times_played(*room, u.sound);
        // Half a cell above the lever's corner puts the player's feet level with the lever's
        // bottom, so the two overlap.
        use_at(*levers[u.lever], *player, levers[u.lever]->get_position() - Point2f(0, 0.5f));
        EXPECT_EQ(levers[0]->is_switched_on(), u.on);
        EXPECT_EQ(levers[1]->is_switched_on(), u.on);
        EXPECT_EQ(room->get_lever_state(), u.on);
        EXPECT_FLOAT_EQ(room->get_radius(), u.radius);
        EXPECT_FLOAT_EQ(room->get_angular_speed(), u.angular_speed);
        EXPECT_FLOAT_EQ(player->rumble_left, u.rumble_left);
        EXPECT_FLOAT_EQ(player->rumble_right, u.rumble_right);
        EXPECT_EQ(times_played(*room, u.sound), before + 1);
        // The request stays for the triggers stepped after this one.
        EXPECT_TRUE(player->use_request);
    }
}

TEST(Lever, RoomStepWithUseKeyPullsTheLeverAndDeathPutsItBack) {
    auto room = entered(floor_room(), entity_xml("lever", 2, 3) + entity_xml("lever", 6, 3));
    auto player = player_of(*room);
    player->set_position(Point2f(2, 2.5f));
    step_room(*room, 0.03f);
    // Unlike use_at(), this steps the whole room, so both levers see the same request. Only the
    // one at x = 2 is in reach; if the far one answered too, the second flip would undo the first.
    player->use_request = true;
    step_room(*room, 0.03f);
    for (const auto& lever : all_of<Lever>(*room)) EXPECT_TRUE(lever->is_switched_on());
    EXPECT_FLOAT_EQ(room->get_radius(), 200);

    room->reset();
    for (const auto& lever : all_of<Lever>(*room)) EXPECT_FALSE(lever->is_switched_on());
    EXPECT_FLOAT_EQ(room->get_radius(), 160);
}

TEST(Gate_Lever, EachUseSwapsAnOpenAndAClosedGateAndLeavesOtherGateKinds) {
    auto room = entered(floor_room(), entity_xml("gate_lever", 1, 3) + entity_xml("gate_lever", 6, 3) +
                                          entity_xml("gate", 3, 0, {{"default", "open"}}) +
                                          entity_xml("gate", 4, 0, {{"default", "closed"}}) +
                                          entity_xml("laserdisk_gate", 5, 0));
    auto switches = all_of<Gate_Lever>(*room);
    auto gates = all_of<Gate>(*room);
    // The laserdisk gate is counted as a Gate too, so gates[2] is the one the levers must leave
    // shut.
    ASSERT_EQ(gates.size(), 3u);
    auto player = player_of(*room);

    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        const bool odd = use % 2 == 1;
        const int opened = times_played(*room, "gate_open"), closed = times_played(*room, "gate_close");
        // The levers take turns: uses 1 and 3 pull switches[1], use 2 pulls switches[0]. After an
        // odd use the gate that began open is shut and the other open; an even use restores the
        // start.
        use_at(*switches[use % 2], *player, switches[use % 2]->get_position() - Point2f(0, 0.5f));
        EXPECT_EQ(gates[0]->is_open(), !odd);
        EXPECT_EQ(gates[0]->is_solid(), odd);
        EXPECT_EQ(gates[1]->is_open(), odd);
        EXPECT_EQ(gates[1]->is_solid(), !odd);
        EXPECT_FALSE(gates[2]->is_open());
        EXPECT_EQ(switches[0]->is_switched_on(), odd);
        EXPECT_EQ(switches[1]->is_switched_on(), odd);
        // Both gates move on each use, yet only one sound is expected: opening on odd uses,
        // closing on even ones.
        EXPECT_EQ(times_played(*room, "gate_open"), opened + (odd ? 1 : 0));
        EXPECT_EQ(times_played(*room, "gate_close"), closed + (odd ? 0 : 1));
        EXPECT_FLOAT_EQ(player->rumble_left, 0.3f);
    }
}

TEST(Terminal, AlternatesMessageAndAltAndWithoutAltAlwaysShowsTheMessage) {
    auto room =
        entered(floor_room(), entity_xml("terminal", 2, 3, {{"message", "one &amp; &lt;two&gt;"}, {"alt", "alt"}}) +
                                  entity_xml("terminal", 5, 3));
    // The first terminal's message was given in XML escapes and must come out decoded. The second
    // has neither text set, so it falls back to its default and never marks more to come.
    auto terminals = all_of<Terminal>(*room);
    auto player = player_of(*room);

    const struct {
        int terminal;
        const char* shown;
        bool more;  // the panel's mark that the next use shows another text
    } uses[] = {{0, "one & <two>", true}, {0, "alt", false},           {0, "one & <two>", true},
                {0, "alt", false},        {1, "Hello, world!", false}, {1, "Hello, world!", false}};
    for (const auto& u : uses) {
        SCOPED_TRACE(u.shown);
        const auto& t = terminals[u.terminal];
        use_at(*t, *player, t->get_position() - Point2f(0, 0.5f));
        EXPECT_TRUE(room->is_message_shown());
        EXPECT_EQ(room->get_message_text(), u.shown);
        EXPECT_EQ(room->message_has_more(), u.more);
        // Showing the message takes the press, so it does not close it again.
        EXPECT_FALSE(player->use_request);
        // Without this, the shown flag checked after the next use could be left over from this
        // one.
        room->clear_message();
    }
}

TEST(Trigger, PromptShowsNearAtHalfAndTouchingAtFullOpacity) {
    auto room = entered(floor_room(), entity_xml("terminal", 4, 3));
    auto terminal = all_of<Terminal>(*room)[0];
    auto player = player_of(*room);
    // Terminal centre (4.5, 3.5); the player's centre is 0.5 right and 0.75 down of its corner.
    const struct {
        const char* where;
        Point2f corner;
        // Near means closer than 3 cells between centres: corner 7.0 gives centre 7.5, exactly 3
        // from 4.5, and fails. Active needs a real overlap: at corner 5.0 the player spans x 5 to
        // 6 and the terminal 4 to 5, so they share an edge and it stays inactive.
        bool near, active;
        float opacity;  // < 0: no prompt drawn
    } cases[] = {
        {"exactly 3 cells away", {7.0f, 2.75f}, false, false, -1},
        {"near, not touching", {5.5f, 2.75f}, true, false, 0.5f},
        {"touching", {4.5f, 2.75f}, true, true, 1.0f},
        {"edge to edge", {5.0f, 2.75f}, true, false, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        use_at(*terminal, *player, c.corner, false);
        EXPECT_EQ(terminal->is_player_near(), c.near);
        EXPECT_EQ(terminal->is_active(), c.active);

        // Draw records pile up between paints, so a prompt from the previous case would be found
        // again if they were kept.
        Varno::Headless::clear_draws();
        // At 16 pixels a cell the terminal's corner (4, 3) lies at (64, 48), which puts the prompt
        // at (64, 16).
        paint(*terminal, 16);
        const Varno::Draw_Record* prompt = nullptr;
        for (const auto& d : Varno::Headless::draws())
            if (d.texture == "action_button") prompt = &d;
        if (c.opacity < 0) {
            EXPECT_EQ(prompt, nullptr);
            continue;
        }
        ASSERT_NE(prompt, nullptr);
        EXPECT_FLOAT_EQ(prompt->color.a, c.opacity);
        // Two cells above the terminal's corner, over the head of a player
        // standing at it.
        EXPECT_FLOAT_EQ(prompt->corners[0].x, 4 * 16);
        EXPECT_FLOAT_EQ(prompt->corners[0].y, 1 * 16);
    }
}

TEST(Trigger, OneReleaseWhenThePlayerStepsOff) {
    struct Counting_Lever : Lever {
        std::vector<Activation> seen;
        // Records the call in place of the lever's own action, so the order of activations can be
        // compared whole.
        void activate(Activation how) override { seen.push_back(how); }
    };
    auto room = entered(floor_room(), "");
    auto lever = std::make_shared<Counting_Lever>();
    lever->set_position(Point2f(2, 3));
    room->add_entity(lever);
    auto player = player_of(*room);

    use_at(*lever, *player, {2, 2.5f}, false);
    use_at(*lever, *player, {2, 2.5f}, true);
    // At x = 3.5 the player is clear of the lever, which ends at x = 3. The first such step yields
    // the single release; the second yields nothing, and the held key counts for neither.
    use_at(*lever, *player, {3.5f, 2.5f}, true);
    use_at(*lever, *player, {3.5f, 2.5f}, true);
    const std::vector<Activation> expected = {Activation::touching, Activation::touching, Activation::used,
                                              Activation::released};
    EXPECT_EQ(lever->seen, expected);
}

// A platform of blocks under columns 0 to 3 of a 10 x 6 room; a drop beyond.
std::vector<String> ledge_room() {
    auto rows = grid(10, 6);
    // Column 3 is the last with a block at this height, so x = 3.0 is the last place fully over
    // the platform.
    rows[4] = "____......";
    rows[5] = String(10, '_');
    return rows;
}

TEST(NPC, WalkingRightStopsAtADropAndNeverChoosesToWalkTowardIt) {
    // A fixed seed makes the walker's random picks the same on each run.
    seed_game_random(7);
    auto room = entered(ledge_room(), entity_xml("npc", 1, 3));
    auto npc = all_of<NPC>(*room)[0];
    // Parks the player on the lower floor, away from the platform.
    room->get_player()->set_position(Point2f(8, 3.5f));
    step_room(*room, 0.03f);
    ASSERT_TRUE(npc->is_on_ground());

    npc->set_walk_mode(NPC::walk_right);
    // Keep it heading right whatever it picks, until it stops at the edge.
    for (int i = 0; i < 200; ++i) {
        step_room(*room, 0.03f);
        // It may finish the step in which it found the drop: one step's walk.
        ASSERT_LE(npc->get_position().x, 3.0f + 0.07f) << "step " << i;
        // A stand picked at random before the edge is not the stop wanted here; the next line sets
        // it walking again.
        if (npc->get_walk_mode() == NPC::stand && npc->get_position().x >= 3.0f) break;
        npc->set_walk_mode(NPC::walk_right);
    }
    // If 200 steps pass without a stop at the edge, the loop leaves walk_right set and this fails.
    EXPECT_EQ(npc->get_walk_mode(), NPC::stand);
    EXPECT_GE(npc->get_position().x, 3.0f);
    EXPECT_FLOAT_EQ(npc->get_position().y, 3.0f);

    for (int i = 0; i < 50; ++i) {
        // The choice is random, so it is repeated: at the edge neither walking right nor standing
        // may come up.
        npc->choose_walk();
        EXPECT_EQ(npc->get_walk_mode(), NPC::walk_left);
    }
}

TEST(NPC, ChoiceNeverReversesStraightRound) {
    auto room = entered(grid(10, 6, '_'), "");  // solid all round: no drops
    auto npc = std::make_shared<NPC>();
    npc->set_position(Point2f(4, 2));
    room->add_entity(npc);
    for (std::uint32_t seed = 1; seed < 60; ++seed) {
        seed_game_random(seed);
        // Odd seeds start leftward and even ones rightward, so both directions are tried under
        // many random picks.
        const int before = seed % 2 ? NPC::walk_left : NPC::walk_right;
        npc->set_walk_mode(before);
        npc->choose_walk();
        // Counts on the two walking modes being numbered 0 and 1, which makes 1 - before the
        // opposite direction. Standing or keeping on is allowed.
        EXPECT_NE(npc->get_walk_mode(), 1 - before) << "seed " << seed;
        EXPECT_FLOAT_EQ(npc->get_decision_timer(), 1.0f);
    }
}
