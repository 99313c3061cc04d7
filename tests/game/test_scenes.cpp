// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures laid over play: the room's name card, the door's wipe, the
// pause menu's progress and the dust and sparks, which the game never reads.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/platform/window.h"
#include "entities/lever.h"
#include "entities/player.h"
#include "game/ending_state.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/room_card.h"
#include "presentation/room_view.h"
#include "presentation/scene_effects.h"
#include "presentation/space_scene.h"
#include "presentation/sound_effects.h"
#include "tests/sdl_events.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {

// Builds the XML of a door two cells high. The target_room flag is left out when no target is
// given, so such a door names no room to lead to.
String door(int x, int y, const String& name, const String& target = "") {
    std::vector<std::pair<String, String>> flags = {{"door_name", name}, {"height", "2"}};
    if (!target.empty()) flags.push_back({"target_room", target});
    return entity_xml("door", x, y, flags);
}

// A 10 x 6 room with a floor of blocks and a door "in" on its left edge.
String floor_room(const String& name, const String& more = "") {
    // Row 5 is the last of the six. The door at y 3, two cells high, fills rows 3 and 4, so its
    // bottom meets the floor's top.
    auto rows = grid(10, 6);
    rows[5] = String(10, '_');
    return room_xml(rows, door(0, 3, "in") + more, "<name>" + name + "</name>");
}

// Fixture for tests that run whole frames without a screen: each test starts from a reset headless
// engine, a fixed window size and the same three room files. Tests may overwrite a room file, but
// must do it before start() pushes the play state.
class Scenes_Test : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        Window::g_screen_size = Point2i(1366, 768);
        write_room("room_start.xml", floor_room("room_start"));
        write_room("room_gate_yard.xml", floor_room("room_gate_yard"));
        // The pause menu's count of rooms leaves this file out. Adding another room file to this
        // setup would change the "2 of 2" which that test expects.
        write_room("template.xml", floor_room("template"));
    }
    void TearDown() override {
        Headless::reset();
        Scratch_Rooms::TearDown();
    }
    // The default argument is evaluated anew at each call, so no two tests share a Play_State. A
    // test that continues a saved game passes one built from its Progress.
    std::shared_ptr<Play_State> start(std::shared_ptr<Play_State> state = std::make_shared<Play_State>()) {
        state->keep_no_progress();
        get_Game().push_state(state);
        return state;
    }
    // The clock moves first, so the frame that follows already sees the given seconds as passed.
    void frame(float seconds) {
        Headless::advance_clock(seconds);
        Headless::run_frame();
    }
    // Whether the last frame drew this text in the card's font.
    static bool card_drawn(const String& text) {
        // Text drawn with zero alpha does not count, so a card that has faded out is not taken for
        // one still on screen.
        for (const auto& d : Headless::draws())
            if (d.text == text && d.font == "title" && d.color.a > 0) return true;
        return false;
    }
};

}  // namespace

TEST(Room_Card, ComesUpFadesAndIsGoneAfterTwoSeconds) {
    // Shown at 10, the card fades in over 0.25 s, stays full until 11.5 and fades out over the
    // last 0.5 s. So 10.125 gives 0.125 / 0.25 = 0.5, and 11.75 gives (12 - 11.75) / 0.5 = 0.5.
    const Room_Card card{"Gate yard", "Hub and Spokes", 10.0f};
    struct Case {
        float now, opacity;
    } cases[] = {{9.9f, 0},  {10.0f, 0},     {10.125f, 0.5f}, {10.25f, 1}, {11.0f, 1},
                 {11.5f, 1}, {11.75f, 0.5f}, {12.0f, 0},      {15.0f, 0}};
    for (const Case& c : cases) EXPECT_NEAR(card.opacity(c.now), c.opacity, 1e-4f) << c.now;
    // At 11.0 a card with a title would be fully opaque, so it is the empty title that hides this
    // one. The extra parentheses keep the macro from splitting its argument at the commas inside
    // the braces.
    EXPECT_FALSE((Room_Card{"", "", 10.0f}.showing(11.0f)));
    EXPECT_FALSE(Room_Card().showing(0.5f));
}

TEST(Room_Card, NamesFromTheFileNameAndZones) {
    struct Case {
        const char* file;
        // The "room_" prefix is dropped and the rest gets a capital, except where the rest is a
        // number or empty: there the word "Room" stays, as a bare "03" would say little.
        const char* title;
    } cases[] = {{"room_gate_yard", "Gate yard"},
                 {"room_03", "Room 03"},
                 {"room_", "Room"},
                 {"observatory", "Observatory"},
                 {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(title_from_file_name(c.file), c.title) << c.file;
    // A room's own "title" comes first.
    auto room = Room::from_text(nullptr, "room_gate_yard.xml",
                                room_xml(grid(3, 3), "",
                                         "<name>x</name><properties><property><key>title</key><value>The Yard</value>"
                                         "</property></properties>"));
    EXPECT_EQ(room_title(*room), "The Yard");
    // An empty title counts as none. The fallback is the file name, not the "x" in the room's name
    // element.
    room->set_room_property("title", "");
    EXPECT_EQ(room_title(*room), "Gate yard");
    EXPECT_EQ(zone_title("crew"), "Crew Ring");
    EXPECT_EQ(zone_title(""), "");
    // A zone with no title of its own is shown by its raw name.
    EXPECT_EQ(zone_title("bridge"), "bridge");
}

TEST(Door_Wipe, CoversAllAtTheDoorAndNothingAfter) {
    EXPECT_EQ(door_wipe_cover(-1), 0);  // no door passed
    EXPECT_EQ(door_wipe_cover(0), 1);
    // An even wipe would cover exactly 0.5 at half time, so the strict bound below fails unless
    // the cover shrinks faster at the start.
    const float half = door_wipe_cover(door_wipe_seconds / 2);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 0.5f);  // quick at first
    EXPECT_EQ(door_wipe_cover(door_wipe_seconds), 0);
    EXPECT_EQ(door_wipe_cover(5), 0);
}

TEST(Pause_Progress, FiguresRead) {
    // The arguments are rooms seen, rooms in all, disks, seconds and deaths. 65.4 s reads as 1 min
    // 05 s: the fraction is dropped and the seconds are padded to two digits.
    EXPECT_EQ(progress_summary(3, 27, 2, 65.4f, 4), "Rooms seen 3 of 27    Disks 2 of 5\nTime 1 min 05 s    Deaths 4");
    // Never fewer rooms in all than seen (a room file taken away mid-game).
    EXPECT_EQ(progress_summary(5, 4, 0, 0, 0), "Rooms seen 5 of 5    Disks 0 of 5\nTime 0 min 00 s    Deaths 0");
}

TEST_F(Scenes_Test, NameCardOnFirstVisitOnlyForTwoSeconds) {
    auto state = start();
    frame(0.01f);
    EXPECT_EQ(state->get_room_card().title, "Start");
    frame(1.0f);
    EXPECT_TRUE(card_drawn("Start"));
    // Twenty frames of 0.06 s add 1.2 s to the 1.01 s already run, which takes the clock past the
    // card's two seconds.
    for (int i = 0; i < 20; ++i) frame(0.06f);
    EXPECT_FALSE(card_drawn("Start"));

    state->set_next_room("room_gate_yard", "in");
    frame(0.5f);
    EXPECT_EQ(state->get_room_card().title, "Gate yard");
    // Kept to tell a card left alone from one raised again with the same title, which the title
    // check by itself could not do.
    const float shown = state->get_room_card().shown_at;
    for (int i = 0; i < 40; ++i) frame(0.06f);
    // Back in a room already seen: no new card.
    state->set_next_room("room_start", "in");
    frame(0.5f);
    EXPECT_EQ(state->get_room_card().title, "Gate yard");
    EXPECT_EQ(state->get_room_card().shown_at, shown);
    EXPECT_FALSE(card_drawn("Start"));
    // Rooms stand in the order of their first visit, and coming back adds no second entry.
    EXPECT_EQ(state->get_seen_rooms(), (std::vector<String>{"room_start", "room_gate_yard"}));
}

TEST_F(Scenes_Test, RoomsSeenAreKeptWithProgressAndAContinuedGameKnowsThem) {
    Progress p;
    p.room = "room_start";
    p.seen = {"room_gate_yard", "room_start"};
    p.collected = {"room_gate_yard"};
    Progress back;
    String error;
    ASSERT_TRUE(parse_progress(format_progress(p), back, error)) << error;
    EXPECT_EQ(back.seen, p.seen);
    // A bad name is refused like a bad disk; a repeated one counts once.
    EXPECT_FALSE(parse_progress("room a\ndoor in\nseen ../x\n", back, error));
    ASSERT_TRUE(parse_progress("room a\ndoor in\nseen b\nseen b\n", back, error));
    // Whatever the earlier parses left in the reused object, a successful parse leaves only the
    // rooms of its own text.
    EXPECT_EQ(back.seen, std::vector<String>{"b"});

    auto state = start(std::make_shared<Play_State>(p));
    // Half a second in, a new card would be at full opacity, so this moment would reveal one
    // raised by mistake.
    frame(0.5f);
    EXPECT_FALSE(state->get_room_card().showing(state->get_time_processed()));
    EXPECT_EQ(state->get_progress().seen, p.seen);
}

TEST_F(Scenes_Test, PauseMenuShowsTheGamesProgress) {
    auto state = start();
    frame(0.1f);
    state->set_next_room("room_gate_yard", "in");
    frame(0.1f);
    state->add_collected("room_gate_yard");
    state->get_player()->die();
    // With the two frames above, about 1.2 s of play have passed, which the menu shows as "01 s".
    for (int i = 0; i < 10; ++i) frame(0.1f);
    state->deliver_event(key_event(SDLK_ESCAPE));
    auto menu = std::dynamic_pointer_cast<Popup_Menu_State>(get_Game().top());
    ASSERT_NE(menu, nullptr);
    // Two room files besides the template.
    EXPECT_EQ(menu->get_note().rfind("Rooms seen 2 of 2    Disks 1 of 5\nTime 0 min 01 s    Deaths 1", 0), 0u)
        << menu->get_note();
    frame(0.01f);
    bool drawn = false;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    for (const auto& d : Headless::draws()) drawn = drawn || d.text.rfind("Rooms seen 2 of 2", 0) == 0;
    EXPECT_TRUE(drawn);
    menu->resume();
}

TEST_F(Scenes_Test, DoorsWipeTheViewAndTheFirstRoomDoesNot) {
    auto state = start();
    frame(0.1f);
    // A negative time means that no door has been passed.
    EXPECT_LT(state->door_wipe_elapsed(), 0);
    state->set_next_room("room_gate_yard", "in");
    // The room change happens within this frame and the wipe starts at its clock, so the elapsed
    // time is 0 here and reaches 0.1 only with the next frame.
    frame(0.1f);
    // The wipe is drawn with the play clock: a tenth of a second on.
    EXPECT_NEAR(state->door_wipe_elapsed(), 0.0f, 1e-4f);
    frame(0.1f);
    EXPECT_NEAR(state->door_wipe_elapsed(), 0.1f, 1e-4f);
    bool black = false;
    for (const auto& d : Headless::draws()) black = black || (d.texture.empty() && d.color.a == 1 && d.color.r == 0);
    EXPECT_TRUE(black);
}

// Dust on landing and running, sparks on a lever; none of it draws from the
// game's generator, so play goes on the same.
TEST_F(Scenes_Test, DustAndSparksWatchThePlayerAndLeaveTheGamesRandomAlone) {
    auto rows = grid(12, 8);
    rows[7] = String(12, '_');
    // The door's bottom is at y 3 and the floor's top at y 7, so the player begins with a fall of
    // four cells, which the landing dust needs.
    write_room("room_high.xml", room_xml(rows, door(0, 1, "in") + entity_xml("lever", 6, 6), "<name>room_high</name>"));
    seed_game_random(99);
    // The first number after seeding is noted here for the comparison at the end of the test.
    const int expected_first = game_random();
    seed_game_random(99);

    Scene_Effects effects;
    auto room = std::make_shared<Room>(nullptr, "room_high.xml", "in");
    room->enter(nullptr);
    auto player = std::dynamic_pointer_cast<Player>(room->get_player());
    ASSERT_NE(player, nullptr);
    bool landed = false;
    // Each pass steps the room before the effects observe it, so they see the state that step
    // left. The limit of 100 ends the loop if dust never comes.
    for (int i = 0; i < 100 && !landed; ++i) {
        room->step(logic_step_seconds);
        effects.observe(*room, logic_step_seconds);
        landed = !effects.particles().empty();
    }
    ASSERT_TRUE(landed) << "no dust where the player came down";
    EXPECT_TRUE(player->is_on_ground());
    for (const auto& p : effects.particles()) {
        EXPECT_EQ(p.kind, Scene_Effects::Kind::dust);
        // Y grows downward, so position plus height is the player's feet.
        EXPECT_NEAR(p.position.y, player->get_position().y + player->get_size().y, 0.2f);
    }
    // The dust settles.
    for (int i = 0; i < 40; ++i) {
        room->step(logic_step_seconds);
        effects.observe(*room, logic_step_seconds);
    }
    EXPECT_TRUE(effects.particles().empty());

    // Running kicks up puffs now and then.
    player->move_x = 1;
    int puffs = 0;
    for (int i = 0; i < 30; ++i) {
        room->step(logic_step_seconds);
        const std::size_t before = effects.particles().size();
        effects.observe(*room, logic_step_seconds);
        // A puff counts only if the number of particles rose. Old ones that expire in the same
        // call can hide it, so the total is a lower bound.
        puffs += effects.particles().size() > before;
    }
    EXPECT_GE(puffs, 3);
    player->move_x = 0;

    auto lever = all_of<Lever>(*room).at(0);
    lever->activate(Activation::used);
    // The room is not stepped here, so the change of the lever is what the effects have to notice.
    for (int i = 0; i < 2; ++i) effects.observe(*room, logic_step_seconds);
    int sparks = 0;
    for (const auto& p : effects.particles()) sparks += p.kind == Scene_Effects::Kind::spark;
    EXPECT_GT(sparks, 8);
    // A room reset puts the lever back while the player is dead: no sparks then.
    effects.clear();
    // The player must be dead before the lever goes back, since a switch with a living player
    // gives sparks, as above.
    player->die();
    lever->set_switched_on(false);
    effects.observe(*room, logic_step_seconds);
    for (const auto& p : effects.particles()) EXPECT_NE(p.kind, Scene_Effects::Kind::spark);

    // The lever's own sound and the room's steps drew what they draw; the
    // effects added nothing: reseeded, the next draw is the first one again.
    seed_game_random(99);
    Scene_Effects more;
    for (int i = 0; i < 50; ++i) more.observe(*room, logic_step_seconds);
    EXPECT_EQ(game_random(), expected_first);
}

TEST(Space_Scene, TheStationTurnsInWholeDegreesOnceIn48Seconds) {
    // 360 degrees in 48 s is 7.5 a second, rounded down: 0.1 s gives 0.75, so 0, and 0.14 s gives
    // 1.05, so 1. At 60 s the 450 degrees wrap to 90.
    struct Case {
        float seconds, degrees;
    } cases[] = {{0, 0}, {0.1f, 0}, {0.14f, 1}, {12, 90}, {47.99f, 359}, {48, 0}, {60, 90}};
    for (const Case& c : cases) EXPECT_EQ(station_angle_degrees(c.seconds), c.degrees) << c.seconds;
}

TEST_F(Scenes_Test, TheEndingDrawsTheDriftUnderItsFigures) {
    Progress p;
    p.collected = {"room_start", "room_gate_yard"};
    p.deaths = 3;
    p.seconds_played = 125;
    Play_State game(p);
    auto ending = std::make_shared<Ending_State>(game);
    EXPECT_EQ(ending->get_summary(), "Time played: 2 min 05 s\nDeaths: 3\nDisks found: 2");
    get_Game().push_state(ending);
    frame(2.0f);
    std::map<String, int> pictures;
    std::size_t figures = 0, scene_last = 0;
    const auto& draws = Headless::draws();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const String texture = draws[i].texture;
        ++pictures[texture];
        // Overwritten at each match, so it ends as the last scene picture, while figures keeps the
        // first match of its text. Zero there stands for not found, hence the assertion below.
        if (texture == "planet" || texture == "station" || texture == "player") scene_last = i;
        if (draws[i].text.rfind("Deaths: 3", 0) == 0 && figures == 0) figures = i;
    }
    EXPECT_EQ(pictures["planet"], 1);
    EXPECT_EQ(pictures["station"], 1);
    EXPECT_EQ(pictures["player"], 2);  // the helmet and the body
    ASSERT_GT(figures, 0u);
    EXPECT_LT(scene_last, figures);  // the words over the pictures
    ending->close();
}

// A terminal opened as the player lands: the dust of the landing, which goes
// on settling while the panel is up, is drawn under the panel, not over its text.
TEST_F(Scenes_Test, DustIsDrawnUnderAnOpenPanel) {
    auto rows = grid(10, 8);
    rows[7] = String(10, '_');
    // Replaces the room written in SetUp, before start() loads it. The door is again high above
    // the floor, so that the player lands and raises dust.
    write_room("room_start.xml",
               room_xml(rows, door(0, 1, "in") + entity_xml("terminal", 2, 6, {{"message", "Hello."}}),
                        "<name>room_start</name>"));
    auto state = start();
    frame(0.05f);
    const auto player = state->get_player();
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 100 && state->get_effects().particles().empty(); ++i) frame(0.03f);
    ASSERT_FALSE(state->get_effects().particles().empty()) << "no dust where the player came down";
    Headless::inject_event(pad_button_event(2, true));
    Headless::inject_event(pad_button_event(2, false));
    frame(0.03f);
    // Drops what was drawn so far, so that the order checked below is that of a single frame.
    Headless::clear_draws();
    frame(0.03f);
    ASSERT_TRUE(state->get_room()->is_message_shown());
    // Without dust still in the air, the check at the end would pass with nothing to test.
    ASSERT_FALSE(state->get_effects().particles().empty());
    const auto& draws = Headless::draws();
    // The draw count stands for not found. The terminal in the room may use the same texture, so
    // the panel is told apart by a camera other than the view's.
    std::size_t panel = draws.size();
    for (std::size_t i = 0; i < draws.size(); ++i)
        if (draws[i].texture == "terminal" && !(draws[i].camera == state->get_view()->get_camera())) panel = i;
    ASSERT_LT(panel, draws.size()) << "no panel drawn";
    // A particle is recognised as a draw with neither texture nor text under the view's camera;
    // none may follow the panel.
    for (std::size_t i = panel; i < draws.size(); ++i)
        EXPECT_FALSE(draws[i].texture.empty() && draws[i].text.empty() &&
                     draws[i].camera == state->get_view()->get_camera())
            << "a particle drawn over the panel";
}
