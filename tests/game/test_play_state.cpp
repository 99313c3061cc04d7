// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/audio/sound.h"
#include "engine/platform/window.h"
#include "entities/player.h"
#include "engine/ui/popup_menu_state.h"
#include "game/controls.h"
#include "game/ending_state.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/title_screen.h"
#include "presentation/room_view.h"
#include "presentation/sound_effects.h"
#include "tests/sdl_events.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {

// Leaves out target_room when no target is given, so such a door carries no target flag at all
// rather than an empty one. At y 3 with a height of 2 a door fills rows 3 and 4 and stands on a
// floor in row 5.
String door(int x, int y, const String& name, const String& target = "") {
    std::vector<std::pair<String, String>> flags = {{"door_name", name}, {"height", "2"}};
    if (!target.empty()) flags.push_back({"target_room", target});
    return entity_xml("door", x, y, flags);
}

// A 10 x 6 room with a floor of blocks and a door "in" on its left edge.
// One room property as a file gives it, to follow the room's name.
String property(const String& key, const String& value) {
    // Gives a whole properties block with a single property in it. Key and value go in as they
    // are, so they must hold nothing that XML would need escaped.
    return "<properties><property><key>" + key + "</key><value>" + value + "</value></property></properties>";
}

// The floor is the last row, row 5, so a player standing on it has their feet at y 5. Further
// entities follow the door and a properties block follows the name; callers write the room to a
// file of the same name, which is how set_next_room refers to it.
String floor_room(const String& name, const String& more = "", const String& properties = "") {
    auto rows = grid(10, 6);
    rows[5] = String(10, '_');
    return room_xml(rows, door(0, 3, "in") + more, "<name>" + name + "</name>" + properties);
}

// Gives every test a fresh set of scratch rooms with one playable room in it, a known window size
// and an empty list of played sounds. Tests then drive a Play_State by start() and frame(), or
// call its handlers directly when they need to look between two logic steps.
class Play_State_Test : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        // The pixel numbers in the tests rest on this size: it gives scale 4, so a cell is 64
        // pixels, with a border of 11 pixels left of the view and none above it.
        Window::g_screen_size = Point2i(1366, 768);
        write_room("room_start.xml", floor_room("room_start"));
        clear_played_sounds();
    }
    void TearDown() override {
        Headless::reset();
        Scratch_Rooms::TearDown();
    }
    // The room is named before the state is pushed, because the push already enters it: some tests
    // read the player straight after this call, without a frame in between.
    std::shared_ptr<Play_State> start(const String& room = "room_start", const String& door_name = "in") {
        auto state = std::make_shared<Play_State>();
        state->set_next_room(room, door_name);
        get_Game().push_state(state);
        return state;
    }
    // One frame with the clock moved on by `seconds`.
    void frame(float seconds) {
        Headless::advance_clock(seconds);
        Headless::run_frame();
    }
    // Counts the sounds since the last clear_played_sounds() whose names begin with the prefix, as
    // rfind from position 0 can match only there. A family is counted together: "music" also takes
    // in "music_crew".
    int sounds_named(const String& prefix) {
        int n = 0;
        for (const auto& s : played_sounds()) n += s.name.rfind(prefix, 0) == 0;
        return n;
    }
};

// Adds nothing to the base state. Pushed on top of the play state it covers it, as a menu would,
// without any behaviour of its own to disturb the test.
class Cover : public Gamestate_Base {};

}  // namespace

// The view is 336 x 192 pixels at scale 1, and the scale is the largest whole number that fits
// both ways, but at least 1. For 1280 x 720 the ratios are 3.8 and 3.75, so the scale is 3, the
// view 1008 x 576, and the borders (1280 - 1008) / 2 = 136 and (720 - 576) / 2 = 72. In the
// 300-pixel window left is held at 0, while mouse_left keeps the true offset, (300 - 336) / 2 =
// -18.
TEST(View_Layout, WholeCellsCentredAndClampedToTheWindow) {
    struct Case {
        Point2i window;
        int scale, left, top, width, height, mouse_left;
    } cases[] = {
        {{1366, 768}, 4, 11, 0, 1344, 768, 11},
        {{1280, 720}, 3, 136, 72, 1008, 576, 136},
        {{336, 192}, 1, 0, 0, 336, 192, 0},
        // Smaller than one 16-pixel view: cells stay 16 pixels and the axis
        // that does not fit spans the whole window.
        {{300, 150}, 1, 0, 0, 300, 150, -18},
        {{800, 600}, 2, 64, 108, 672, 384, 64},
    };
    for (const auto& c : cases) {
        const View_Layout v = view_layout_for(c.window);
        EXPECT_EQ(v.scale, c.scale) << c.window.x;
        EXPECT_EQ(v.cell_pixels, 16 * c.scale) << c.window.x;
        EXPECT_EQ(v.left, c.left) << c.window.x;
        EXPECT_EQ(v.top, c.top) << c.window.x;
        EXPECT_EQ(v.width, c.width) << c.window.x;
        EXPECT_EQ(v.height, c.height) << c.window.x;
        EXPECT_EQ(v.mouse_left, c.mouse_left) << c.window.x;
    }
}

// Here the ratio need not be whole. At 1280 x 800 the width limits it: 1280 / 336 is about 3.81,
// which makes the height 731 and the top border (800 - 731) / 2, cut to 34. At 700 x 1000 the
// ratio is about 2.08, for a height of 400 and a border of 300.
TEST(View_Layout, FillingTheWindowStretchesTheViewAndTheMouseFollows) {
    struct Case {
        Point2i window;
        int left, top, width, height;
    } cases[] = {
        {{1280, 800}, 0, 34, 1280, 731},  // wider than whole pixels allow
        {{1366, 768}, 11, 0, 1344, 768},  // already a whole fit
        {{700, 1000}, 0, 300, 700, 400},
    };
    for (const auto& c : cases) {
        const View_Layout v = view_layout_for(c.window, Scaling::fill);
        // Filling the window changes only the rectangle the view is shown in. The cells keep the
        // size of the whole-pixel layout, so code that counts in cell pixels sees no difference
        // between the two scalings.
        EXPECT_EQ(v.cell_pixels, view_layout_for(c.window, Scaling::whole_pixels).cell_pixels) << c.window.x;
        EXPECT_EQ(v.left, c.left) << c.window.x;
        EXPECT_EQ(v.top, c.top) << c.window.x;
        EXPECT_EQ(v.width, c.width) << c.window.x;
        EXPECT_EQ(v.height, c.height) << c.window.x;
        // The middle of the window is the middle of the view; the border is outside.
        int mx = 0, my = 0;
        ASSERT_TRUE(mouse_in_view(v, c.window.x / 2, c.window.y / 2, mx, my)) << c.window.x;
        // The mouse comes back in the view's own pixels, not the window's, hence the comparison
        // with view_width. The tolerance of 2 takes up the rounding of the stretch and of the
        // halved sizes.
        EXPECT_NEAR(mx, v.view_width / 2, 2) << c.window.x;
        EXPECT_NEAR(my, v.view_height / 2, 2) << c.window.x;
        if (c.top > 0) {
            EXPECT_FALSE(mouse_in_view(v, c.window.x / 2, c.top - 1, mx, my)) << c.window.x;
        }
    }
}

TEST_F(Play_State_Test, BindingsEndInTheGivenOrder) {
    // The bindings are there from construction, so this state is neither pushed nor given a room.
    Play_State state;
    // The meaning of subid depends on the type: a key symbol, a button number or an axis number.
    // Actions are given as bare numbers, so renumbering them shows up here. Space, button 4 and
    // axis 2 all lead to action 2, and Q, bound to nothing, gives 0.
    struct Case {
        Uint32 type;
        int subid, action;
    } cases[] = {{SDL_KEYDOWN, SDLK_w, 6},   {SDL_KEYDOWN, SDLK_SPACE, 2},      {SDL_KEYDOWN, SDLK_e, 3},
                 {SDL_KEYDOWN, SDLK_F5, 14}, {SDL_KEYDOWN, SDLK_BACKSPACE, 19}, {SDL_JOYBUTTONDOWN, 7, 1},
                 {SDL_JOYBUTTONDOWN, 4, 2},  {SDL_JOYAXISMOTION, 2, 2},         {SDL_JOYAXISMOTION, 4, 10},
                 {SDL_JOYAXISMOTION, 3, 11}, {SDL_KEYDOWN, SDLK_q, 0}};
    for (const auto& c : cases) EXPECT_EQ(state.get_action(Varno_Input_ID(c.type, c.subid)), c.action) << c.subid;
    EXPECT_FLOAT_EQ(state.dead_zone, 0.2500038f);
}

TEST_F(Play_State_Test, AtMostThreeStepsAFrameAndNoStepsOwedForCoveredTime) {
    auto state = start();
    // More than six steps fit into 0.2 seconds, but a frame runs three at most.
    frame(0.2f);
    EXPECT_EQ(state->get_steps_run(), 3);
    // The steps beyond the third are dropped, not put off: the processed time has caught up with
    // the clock, so a slow frame is not followed by a burst of extra steps.
    EXPECT_FLOAT_EQ(state->get_time_processed(), state->get_clock_seconds());

    const long before = state->get_steps_run();
    get_Game().push_state(std::make_shared<Cover>());
    frame(10.0f);
    get_Game().pop_state();
    frame(0.05f);
    // If the ten covered seconds were owed, this frame would run its full three steps. Only its
    // own 0.05 seconds count, and they hold one whole step.
    EXPECT_EQ(state->get_steps_run(), before + 1);
}

// Logic steps 33 times a second and frames come 60 times: between steps the
// walking player, and the camera following it, are drawn part way, so each
// frame moves them about as far as the last did (without it, every third
// frame stood still and the next jumped twice as far).
TEST_F(Play_State_Test, DrawnMotionAdvancesEvenlyFromFrameToFrame) {
    // Written over the fixture's room before start() loads it. The view is 21 cells wide, so the
    // usual 10 cells would leave the camera nowhere to go.
    auto rows = grid(60, 6);
    rows[5] = String(60, '_');
    write_room("room_start.xml", room_xml(rows, door(0, 3, "in"), "<name>room_start</name>"));
    auto state = start();
    Headless::set_key_held(SDLK_d, true);
    const float frame_seconds = 1 / 60.0f;
    // 4.2 cells a second at 64 pixels a cell.
    const float per_frame = state->get_player()->walk_speed * 64 * frame_seconds;
    // Takes the smallest x of all corners, so the result does not depend on the order in which the
    // corners of the picture are listed.
    const auto player_on_screen = [] {
        float left = 1e9f;
        for (const auto& d : Headless::draws())
            if (d.texture == "player")
                for (const auto& c : d.corners) left = std::min(left, c.x);
        return left;
    };
    const auto camera = [&] { return state->get_view()->get_camera().upper_left().x; };
    // The player starts near x 1 and covers 4.2 cells a second. At frame 90 (1.5 seconds) they are
    // near 7, still short of the view's middle at 10.5, so the camera has not moved. At frame 180
    // (3 seconds) they are near 13.6 and the camera follows, with the right end of the room still
    // far off at frame 220.
    struct Phase {
        int from, to;                    // frames
        float player_step, camera_step;  // pixels a frame
    } phases[] = {
        {30, 90, per_frame, 0},    // the camera waits at the room's left edge
        {180, 220, 0, per_frame},  // the camera follows, the player stays in the middle
    };
    // One counter runs through both phases, so the second goes on from where the first stopped.
    // The frames between them, in which the camera starts to move, are played but not measured.
    int f = 0;
    for (const Phase& phase : phases) {
        for (; f < phase.from; ++f) frame(frame_seconds);
        float last_player = player_on_screen(), last_camera = camera();
        for (; f < phase.to; ++f) {
            frame(frame_seconds);
            const float player = player_on_screen();
            EXPECT_NEAR(player - last_player, phase.player_step, 1.01f) << "frame " << f;
            EXPECT_NEAR(camera() - last_camera, phase.camera_step, 1.01f) << "frame " << f;
            last_player = player;
            last_camera = camera();
        }
    }
    Headless::set_key_held(SDLK_d, false);
}

// A run that draws nothing (a simulation) plays exactly as one that draws.
TEST_F(Play_State_Test, FramesThatDrawNothingPlayTheSame) {
    // Indexed by the drawing flag: path[1] is the run that draws, path[0] the one that does not.
    std::vector<Point2f> path[2];
    for (const bool drawing : {true, false}) {
        Headless::reset();
        Headless::set_drawing(drawing);
        // Seeded before the state exists, so that random numbers used while the room is entered
        // are the same in both runs too.
        seed_game_random(3);
        auto state = start();
        for (int f = 0; f < 40; ++f) {
            Headless::set_key_held(SDLK_d, f > 2 && f < 30);
            if (f == 10) Headless::inject_event(key_event(SDLK_SPACE, true));
            if (f == 12) Headless::inject_event(key_event(SDLK_SPACE, false));
            frame(0.03f);
            path[drawing].push_back(state->get_player()->get_position());
            EXPECT_EQ(Headless::draws().empty(), !drawing);
        }
    }
    // Two players who both stood still would also have equal paths, so the run must first be shown
    // to have gone somewhere.
    EXPECT_GT(path[0].back().x, path[0].front().x);
    for (std::size_t i = 0; i < path[0].size(); ++i) {
        // Compared exactly, with no tolerance: both runs do the same steps with the same input, so
        // even a difference in the last digit means that drawing has reached into the logic.
        EXPECT_EQ(path[0][i].x, path[1][i].x) << i;
        EXPECT_EQ(path[0][i].y, path[1][i].y) << i;
    }
    Headless::reset();
    EXPECT_TRUE(Headless::drawing());
}

TEST_F(Play_State_Test, JumpOnlyOnTheRisingEdgeAndNotWhileAMessageIsShown) {
    auto state = start();
    // A frame of no time lets the state settle without adding time for logic steps. The tests
    // below use it wherever they want to look at a request before a step acts on it.
    frame(0.0f);
    auto player = state->get_player();
    ASSERT_TRUE(player);
    const Varno_Input_ID space(SDL_KEYDOWN, SDLK_SPACE);

    state->on_event(space, 1, Action::jump);
    EXPECT_TRUE(player->jump_request);
    // No frame runs between these calls, so nothing else takes the request back; it is cleared by
    // hand to make the next check tell something.
    player->jump_request = false;
    state->on_event(space, 1, Action::jump);  // still held
    EXPECT_FALSE(player->jump_request);
    state->on_event(space, 0, Action::jump);
    state->on_event(space, 1, Action::jump);
    EXPECT_TRUE(player->jump_request);

    player->jump_request = false;
    // The release comes first, so the next press is a true rising edge. If it still gives no jump,
    // that is the message's doing and not the held key's.
    state->on_event(space, 0, Action::jump);
    state->get_room()->show_message("hello");
    state->on_event(space, 1, Action::jump);
    EXPECT_FALSE(state->get_room()->is_message_shown());
    EXPECT_FALSE(player->jump_request);

    // A walking key takes the message down too, whatever its action.
    state->get_room()->show_message("hello");
    state->on_event(Varno_Input_ID(SDL_KEYDOWN, SDLK_d), 1, Action::right);
    EXPECT_FALSE(state->get_room()->is_message_shown());
}

TEST_F(Play_State_Test, UseNeedsAFullPressShootHalfAndAxesAreKept) {
    auto state = start();
    frame(0.0f);
    auto player = state->get_player();
    ASSERT_TRUE(player);
    const Varno_Input_ID pad(SDL_JOYBUTTONDOWN, 2);

    // The same button is sent with part values, as an analogue control would give them. Use asks
    // for the full 1.0 and ignores 0.5, while shoot starts at 0.5 itself and ignores 0.4.
    state->on_event(pad, 0.5f, Action::use);
    EXPECT_FALSE(player->use_request);
    state->on_event(pad, 1.0f, Action::use);
    EXPECT_TRUE(player->use_request);

    state->on_event(pad, 0.4f, Action::shoot);
    EXPECT_FALSE(player->shoot_request);
    state->on_event(pad, 0.5f, Action::shoot);
    EXPECT_TRUE(player->shoot_request);

    state->on_event(Varno_Input_ID(SDL_JOYAXISMOTION, 0), -0.75f, Action::move_x);
    state->on_event(Varno_Input_ID(SDL_JOYAXISMOTION, 3), 0.5f, Action::aim_y);
    EXPECT_FLOAT_EQ(player->move_x, -0.75f);
    EXPECT_FLOAT_EQ(player->aim_y, 0.5f);
    // The state keeps its own copy of the axes beside the player's, with move_x at index 0 and
    // aim_y at index 3. That copy outlives the player, who is replaced with the room.
    EXPECT_FLOAT_EQ(state->get_control_axes()[0], -0.75f);
    EXPECT_FLOAT_EQ(state->get_control_axes()[3], 0.5f);

    // A new room's player starts with the sticks as they are.
    write_room("room_b.xml", floor_room("room_b"));
    state->set_next_room("room_b", "in");
    frame(0.0f);
    ASSERT_EQ(state->get_room()->get_name(), "room_b");
    EXPECT_FLOAT_EQ(state->get_player()->move_x, -0.75f);
    EXPECT_FLOAT_EQ(state->get_player()->aim_y, 0.5f);
}

TEST_F(Play_State_Test, MouseAimsInsideTheViewOnlyAndReleaseJumps) {
    auto state = start();
    frame(0.0f);
    auto player = state->get_player();
    ASSERT_TRUE(player);
    // Hands the event straight to the state, bypassing the event queue, so its effect can be
    // checked at once. The coordinates are window pixels, border included.
    const auto button = [&](Uint32 type, int x, int y) {
        SDL_MouseButtonEvent e{};
        e.type = type;
        e.button = SDL_BUTTON_LEFT;
        e.x = Uint16(x);
        e.y = Uint16(y);
        state->on_mouse_button(e);
    };
    // At 1366 x 768 the view starts 11 pixels in: the border is no click.
    button(SDL_MOUSEBUTTONDOWN, 5, 300);
    EXPECT_FALSE(state->is_dragging());

    button(SDL_MOUSEBUTTONDOWN, 900, 300);
    EXPECT_TRUE(state->is_dragging());
    // However far from the player the click is, the aim is a direction of length 1.
    EXPECT_NEAR(std::hypot(player->aim_x, player->aim_y), 1.0f, 1e-5f);
    EXPECT_GT(player->aim_x, 0.0f);
    button(SDL_MOUSEBUTTONUP, 900, 300);
    EXPECT_TRUE(player->jump_request);
    EXPECT_FALSE(state->is_dragging());

    // Exactly on the player's centre: the zero aim, never NaN.
    const int cp = current_cell_pixels();
    const auto camera = state->get_view()->get_camera();
    // From cells to view pixels: the centre times 64, less the camera's corner. The click below
    // needs window pixels and so adds the left border of 11; nothing is added to y, as the view
    // starts at the top of this window.
    const Point2f c = player->get_center() * float(cp) - camera.upper_left();
    button(SDL_MOUSEBUTTONDOWN, int(c.x) + 11, int(c.y));
    EXPECT_EQ(player->aim_x, 0.0f);
    EXPECT_EQ(player->aim_y, 0.0f);

    // The click that takes a message down does nothing else.
    button(SDL_MOUSEBUTTONUP, 900, 300);
    // The release just above ended the drag left over from the last press and asked for a jump as
    // releases do, so that request is cleared before the message is tried.
    player->jump_request = false;
    state->get_room()->show_message("hello");
    button(SDL_MOUSEBUTTONDOWN, 900, 300);
    EXPECT_FALSE(state->get_room()->is_message_shown());
    // The press was used up by the message and started no drag, so its release has nothing to end
    // and must not jump.
    button(SDL_MOUSEBUTTONUP, 900, 300);
    EXPECT_FALSE(player->jump_request);
}

TEST_F(Play_State_Test, DriftingOffFadesOutThenEndsTheGame) {
    // Cells outside a room that ends the game are open wall: the player falls out.
    write_room("last.xml", room_xml(grid(4, 3), "", "<name>last</name>" + property("ends_game", "1")));
    // The room has neither floor nor door, hence the empty door name.
    auto state = start("last", "");
    bool checked_fade = false;
    for (int i = 0; i < 2000 && !state->has_ended(); ++i) {
        // Slightly more than a step, so that rounding cannot leave a frame without one. The extra
        // hundredth adds up, and about one frame in a hundred runs two steps. The limit of 2000
        // frames is about a minute of play, far more than the drift needs, and keeps a game that
        // does not end from looping forever.
        frame(logic_step_seconds * 1.01f);
        const float off = state->get_off_room_time();
        // Looked at once, in the second half of the fade: the opacity is the time off the room
        // over 5 seconds, so it is 0.5 at 2.5 seconds and 1 at 5.
        if (!checked_fade && off >= 2.5f && off < 5.0f && !state->has_ended()) {
            checked_fade = true;
            ASSERT_FALSE(Headless::draws().empty());
            // The fade must be the last thing drawn, or whatever came after it would stay bright
            // on top.
            EXPECT_NEAR(Headless::draws().back().color.a, off / 5.0f, 1e-4f);
            EXPECT_FALSE(state->get_player()->is_dynamic());
        }
    }
    EXPECT_TRUE(checked_fade);
    ASSERT_TRUE(state->has_ended());
    EXPECT_TRUE(game_finished);
    EXPECT_GT(state->get_off_room_time(), 5.5f);
    // The game ends at the first check past 5.5 seconds. As a frame may run two steps, the time
    // can overshoot by up to that much.
    EXPECT_LT(state->get_off_room_time(), 5.5f + 2 * logic_step_seconds);
    EXPECT_NE(get_Game().top(), state);
}

TEST_F(Play_State_Test, ProgressIsKeptOnEachRoomAndAtTheTitleAndTheEndClearsIt) {
    // Progress is kept under this directory, so the test points it into its scratch folder and
    // starts with nothing saved.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    write_room("room_01.xml", floor_room("room_01"));
    write_room("room_end.xml", room_xml(grid(4, 3), "", "<name>room_end</name>" + property("ends_game", "1")));
    // The title lies under the game, as it does in play, so popping the play state below is the
    // way back to the title.
    get_Game().push_state(std::make_shared<Title_Screen>());
    auto state = start();
    frame(0.1f);
    EXPECT_EQ(load_progress().progress.room, "room_start");

    // Collected while still in room_start; it reaches the file with the save made on entering
    // room_01.
    state->add_collected("room_start");
    state->set_next_room("room_01", "in");
    frame(0.1f);
    Loaded_Progress saved = load_progress();
    ASSERT_EQ(saved.status, Progress_Status::found);
    EXPECT_EQ(saved.progress.room, "room_01");
    EXPECT_EQ(saved.progress.door, "in");
    EXPECT_EQ(saved.progress.collected, std::vector<String>{"room_start"});

    // The player dies once; going back to the title keeps that and the time.
    state->get_player()->die();
    frame(0.1f);
    frame(3.0f);
    get_Game().pop_state();
    // Read after the pop: the death and the time played came after the last room change, so only
    // leaving the game can have written them.
    saved = load_progress();
    EXPECT_EQ(saved.progress.deaths, 1);
    EXPECT_GT(saved.progress.seconds_played, 0.1f);

    // Continued, and played to the drift into space: the ending, then nothing to continue.
    state = std::make_shared<Play_State>(saved.progress);
    state->set_next_room("room_end", "");
    get_Game().push_state(state);
    for (int i = 0; i < 2000 && !state->has_ended(); ++i) frame(logic_step_seconds * 1.01f);
    ASSERT_TRUE(state->has_ended());
    EXPECT_EQ(load_progress().status, Progress_Status::none);
    auto ending = std::dynamic_pointer_cast<Ending_State>(get_Game().top());
    ASSERT_NE(ending, nullptr);
    EXPECT_NE(ending->get_summary().find("Deaths: 1"), String::npos) << ending->get_summary();
    EXPECT_NE(ending->get_summary().find("Disks found: 1"), String::npos) << ending->get_summary();
    EXPECT_NE(ending->get_summary().find("Time played: 0 min"), String::npos) << ending->get_summary();
    frame(0.1f);
    bool the_end = false;
    for (const auto& d : Headless::draws()) the_end = the_end || d.text == "The End";
    EXPECT_TRUE(the_end);
    ending->deliver_event(key_event(SDLK_RETURN));
    EXPECT_NE(std::dynamic_pointer_cast<Title_Screen>(get_Game().top()), nullptr);
    unsetenv("XDG_DATA_HOME");
    // The environment and this flag outlive the fixture's objects, so both are put back for the
    // tests that follow.
    game_finished = false;
}

// Fractions of a second do not show: 65.4 reads as 1 min 05 s. From an hour on the seconds go as
// well: 3725 is one hour, two minutes and five seconds, and reads as 1 h 02 min.
TEST(Ending, PlayedTimeReadsInMinutesOrHours) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{0, "0 min 00 s"}, {65.4f, "1 min 05 s"}, {3599.4f, "59 min 59 s"}, {3725, "1 h 02 min"}};
    for (const auto& c : cases) EXPECT_EQ(played_time_text(c.seconds), c.text) << c.seconds;
}

TEST_F(Play_State_Test, ArrowKeysWalkInPlayAndNudgeInEditorMode) {
    auto state = start();
    frame(0.1f);
    auto player = state->get_player();
    const auto has = [](const std::vector<int>& keys, int k) {
        return std::find(keys.begin(), keys.end(), k) != keys.end();
    };
    EXPECT_TRUE(has(player->direction_keys.left, SDLK_LEFT));
    EXPECT_TRUE(has(player->direction_keys.up, SDLK_UP));
    EXPECT_TRUE(has(player->direction_keys.left, SDLK_a));
    for (int i = 0; i < 5; ++i) frame(0.1f);  // lands on the floor
    ASSERT_TRUE(player->is_on_ground());
    // Walking reads which keys are held, not key events, so the key is set as held for the length
    // of the frame and let go after it.
    Headless::set_key_held(SDLK_RIGHT, true);
    const float x = player->get_position().x;
    frame(0.2f);
    Headless::set_key_held(SDLK_RIGHT, false);
    // The frame of 0.2 seconds is cut to three steps of about 0.03 seconds. At 4.2 cells a second
    // that is about 0.38 cells, so 0.3 is a bound the walk clears without reaching the full 0.84.
    EXPECT_GT(player->get_position().x, x + 0.3f);
    EXPECT_GT(player->get_velocity().x, 0);

    state->on_event(Varno_Input_ID(SDL_KEYDOWN, SDLK_F2), 1, Action::editor_toggle);
    ASSERT_TRUE(state->is_editor_mode());
    // In editor mode the arrows leave the player's lists, where the lettered keys stay, so that an
    // arrow does not walk the player while it edits.
    EXPECT_FALSE(has(state->get_player()->direction_keys.left, SDLK_LEFT));
    EXPECT_TRUE(has(state->get_player()->direction_keys.left, SDLK_a));
}

TEST_F(Play_State_Test, AKeyTheEditorTakesReachesNoAction) {
    // In resize mode an arrow grows the grid; it must not nudge the selected
    // entity as well (one edit, one undo step).
    write_room("room_start.xml", floor_room("room_start", entity_xml("ladder", 4, 3)));
    auto state = start();
    frame(0.1f);
    // Sent through deliver_event, not on_event as in the tests above: the question is whether a
    // key the editor has taken still goes on to become an action, and on_event begins after that
    // point.
    state->deliver_event(key_event(SDLK_F2));
    state->deliver_event(key_event(SDLK_F2, false));
    ASSERT_TRUE(state->is_editor_mode());
    std::shared_ptr<Entity_Base> ladder;
    for (const auto& e : state->get_room()->get_entities())
        if (e && e->get_type_name() == "ladder") ladder = e;
    ASSERT_TRUE(ladder);
    state->get_room()->set_selected(ladder);
    state->deliver_event(key_event(SDLK_r));
    state->deliver_event(key_event(SDLK_r, false));
    ASSERT_TRUE(state->get_editor().is_resizing());
    const std::size_t undo = state->get_editor().get_history().undo_steps();
    const Point2f at = ladder->get_position();
    state->deliver_event(key_event(SDLK_RIGHT));
    state->deliver_event(key_event(SDLK_RIGHT, false));
    // The arrow's whole effect: the grid goes from 10 to 11 columns, the selected ladder stays
    // where it was, and the history gains a single step.
    EXPECT_EQ(state->get_room()->get_size().x, 11);
    EXPECT_EQ(ladder->get_position().x, at.x);
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), undo + 1);
}

TEST_F(Play_State_Test, EscapeAndStartAgreeWithAMessageUp) {
    const Varno_Input_ID start_button(SDL_JOYBUTTONDOWN, 7);
    for (const bool escape : {true, false}) {
        auto state = start();
        frame(0.1f);
        state->get_room()->show_message("hello");
        if (escape)
            Headless::inject_event(key_event(SDLK_ESCAPE));
        else
            Headless::inject_event(pad_button_event(7, true));
        frame(0.0f);
        EXPECT_FALSE(state->get_room()->is_message_shown()) << escape;
        EXPECT_EQ(get_Game().top(), state) << escape;  // only the message went
        // With nothing up, either opens the menu.
        Headless::inject_event(escape ? key_event(SDLK_ESCAPE) : pad_button_event(7, true));
        frame(0.0f);
        EXPECT_NE(std::dynamic_pointer_cast<Popup_Menu_State>(get_Game().top()), nullptr) << escape;
        // The menu is still open here. The reset lets the second round, with the Start button,
        // begin from the same place as the first.
        Headless::reset();
    }
}

TEST_F(Play_State_Test, ReboundKeysActAndTheOldOnesDoNot) {
    Controls controls = default_controls();
    // rebind_key takes a row of the controls, not an action, so the row is looked up first. It
    // changes the controls it is given and tells whether it did.
    const std::size_t jump = controls.index_of(Action::jump);
    const std::size_t left = controls.index_of(Action::left);
    ASSERT_TRUE(rebind_key(controls, jump, SDLK_j).changed);
    ASSERT_TRUE(rebind_key(controls, left, SDLK_h).changed);
    auto state = start();
    state->use_controls(controls);
    frame(0.1f);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_j)), Action::jump);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_SPACE)), 0);
    // H has replaced A in the first place, and the arrow remains as the second key for the same
    // direction.
    EXPECT_EQ(state->get_player()->direction_keys.left, (std::vector<int>{SDLK_h, SDLK_LEFT}));

    // Pause on P: Escape still opens the menu, so nobody is locked in.
    ASSERT_TRUE(rebind_key(controls, controls.index_of(Action::pause), SDLK_p).changed);
    state->use_controls(controls);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_p)), Action::pause);
    Headless::inject_event(key_event(SDLK_ESCAPE));
    frame(0.0f);
    EXPECT_NE(std::dynamic_pointer_cast<Popup_Menu_State>(get_Game().top()), nullptr);
}

TEST_F(Play_State_Test, RestartRoomFromThePauseMenuPutsThePlayerBackAtItsDoor) {
    write_room("room_start.xml", floor_room("room_start", entity_xml("lever", 5, 4)));
    auto state = start();
    // Read before the first frame, since the player starts to fall and settle as soon as steps
    // run.
    const Point2f at_door = state->get_player()->get_position();
    for (int i = 0; i < 5; ++i) frame(0.1f);
    const auto first_room = state->get_room();
    // The player is moved and the lever thrown so that the restart has something to undo; a room
    // left as it was would look the same either way.
    state->get_player()->set_position(Point2f(6, 3.5f));
    first_room->set_lever_state(true);
    Headless::inject_event(key_event(SDLK_ESCAPE));
    frame(0.0f);
    auto menu = std::dynamic_pointer_cast<Popup_Menu_State>(get_Game().top());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->offers_restart());
    // Restarting closes the menu at once, but the room is replaced only at the play state's next
    // frame, so a frame must run before the new room is looked at.
    menu->restart_room();
    EXPECT_EQ(get_Game().top(), state);
    frame(0.0f);
    ASSERT_NE(state->get_room(), first_room);
    EXPECT_EQ(state->get_room()->get_name(), "room_start");
    EXPECT_FALSE(state->get_room()->get_lever_state());
    EXPECT_EQ(state->get_player()->get_position().x, at_door.x);
    EXPECT_EQ(state->get_player()->get_velocity(), Vector2f());
    // A menu of its own (the engine's, with no game under it) offers none.
    EXPECT_FALSE(Popup_Menu_State().offers_restart());
}

TEST_F(Play_State_Test, ATerminalShowsTheKeysThePlayerHasBound) {
    Controls controls = default_controls();
    ASSERT_TRUE(rebind_key(controls, controls.index_of(Action::jump), SDLK_k).changed);
    auto state = start();
    state->use_controls(controls);
    frame(0.1f);
    state->get_room()->show_message("Jump with [jump], use with [use].");
    // The room keeps the placeholders; the panel draws them as the controls.
    EXPECT_EQ(state->get_room()->get_message_text(), "Jump with [jump], use with [use].");
    // The draws of earlier frames are dropped, so the cap and its letter must come from the frame
    // that shows the message.
    Headless::clear_draws();
    frame(0.05f);
    const Text_Box& box = state->get_message_panel().get_box();
    // A piece is either plain text or a picture with the words on it. [jump] was rebound to K and
    // becomes a key cap reading K; [use] still has its default and becomes the action_button
    // picture with nothing written on it.
    const std::vector<Text_Piece> keys = {{"Jump with ", "", ""},
                                          {"", "key_cap", "K"},
                                          {", use with ", "", ""},
                                          {"", "action_button", ""},
                                          {".", "", ""}};
    EXPECT_EQ(box.pieces_of(box.get_text()), keys);
    // The panel draws the caps, with K written on its cap.
    bool cap = false, k = false;
    for (const auto& d : Headless::draws()) {
        cap = cap || d.texture == "key_cap";
        k = k || d.text == "K";
    }
    EXPECT_TRUE(cap);
    EXPECT_TRUE(k);
}

// The rooms' own properties say where chords hum and where the music
// starts; the names of files that have properties say nothing.
TEST_F(Play_State_Test, ChordsAndMusicFollowTheRoomsProperties) {
    write_room("room_00.xml", floor_room("room_00", "", "<properties/>"));
    write_room("room_end_0.xml", floor_room("room_end_0", "", "<properties/>"));
    write_room("hall.xml", floor_room("hall", "", property("chords", "1")));
    write_room("finale.xml", floor_room("finale", "", property("music", "music")));
    auto state = start("room_00");
    frame(0.0f);
    state->set_next_room("room_end_0", "in");
    state->switch_room();
    // 150 frames of 0.03 seconds make 4.5 seconds, longer than the chord timer's 3, so a chord
    // that was going to sound would have done so by now.
    for (int i = 0; i < 150; ++i) frame(0.03f);
    EXPECT_EQ(sounds_named("chord"), 0);
    EXPECT_EQ(sounds_named("music"), 0);

    state->set_next_room("hall", "in");
    state->switch_room();
    EXPECT_EQ(sounds_named("chord"), 1);

    clear_played_sounds();
    state->set_next_room("room_start", "in");
    state->switch_room();
    // Leaving the room with chords sounds one as well and sets the timer to 3 seconds. In the 4.5
    // seconds that follow it runs below zero, and no second chord may come of it.
    EXPECT_EQ(sounds_named("chord"), 1);
    EXPECT_FLOAT_EQ(state->get_chord_timer(), 3.0f);
    for (int i = 0; i < 150; ++i) frame(0.03f);
    EXPECT_EQ(sounds_named("chord"), 1) << "the timer only runs down outside a room with chords";
    EXPECT_LT(state->get_chord_timer(), 0.0f);

    clear_played_sounds();
    state->set_next_room("finale", "in");
    state->switch_room();
    // The same room is entered a second time. A track that is already playing goes on and counts
    // one start, while one without any length is started again and counts two.
    state->set_next_room("finale", "in");
    state->switch_room();
    const int music_plays = sounds_named("music");
    if (state->get_music().get_duration() > 0)
        EXPECT_EQ(music_plays, 1);
    else
        EXPECT_EQ(music_plays, 2);  // an empty track is no reason to stay quiet
}

TEST_F(Play_State_Test, EscapeOpensThePauseMenuAndCoveringStopsTheClock) {
    auto state = start();
    frame(0.1f);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    Headless::inject_event(escape);
    frame(0.0f);
    EXPECT_NE(get_Game().top(), state);
    const float clock = state->get_clock_seconds();
    frame(1.0f);
    // A whole second passed under the menu and the play state's clock took none of it.
    EXPECT_FLOAT_EQ(state->get_clock_seconds(), clock);
}

TEST_F(Play_State_Test, AJumpReleasedWhilePausedDoesNotSwallowTheNextPress) {
    auto state = start();
    frame(0.0f);
    const Varno_Input_ID space(SDL_KEYDOWN, SDLK_SPACE);
    state->on_event(space, 1, Action::jump);  // held when the menu opens
    get_Game().push_state(std::make_shared<Cover>());
    // The play state does not see the key go up. If it went on believing the key was held, the
    // press after the pause would be no rising edge and would be lost.
    frame(0.0f);  // the release goes to the menu, not to the game
    get_Game().pop_state();
    frame(0.0f);

    auto player = state->get_player();
    player->jump_request = false;
    state->on_event(space, 1, Action::jump);
    EXPECT_TRUE(player->jump_request);
}

TEST_F(Play_State_Test, ProgressOfAnyRoomAndDoorTheGameEntersIsReadBackNextStart) {
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // The editor's new room arrives by the empty door name, as a door with a
    // target room and no target door does; room names may hold spaces and '#'.
    const std::pair<String, String> places[] = {{"my room #1", ""}, {"room_start", ""}, {"room_start", "in"}};
    for (const auto& [room, door_name] : places) {
        write_room(room + ".xml", floor_room(room));
        auto state = start(room, door_name);
        frame(0.1f);
        ASSERT_EQ(state->get_room()->get_name(), room);
        // Leaving the game right after entering the room must be enough to have room and door on
        // file.
        get_Game().pop_state();
        const Loaded_Progress saved = load_progress();
        ASSERT_EQ(saved.status, Progress_Status::found) << room;
        EXPECT_EQ(saved.progress.room, room);
        EXPECT_EQ(saved.progress.door, door_name);
        // A status of found is not enough: the reading must also have had nothing to remark on,
        // and no file may have been set aside.
        EXPECT_TRUE(saved.note.empty()) << saved.note;
        EXPECT_FALSE(std::filesystem::exists(progress_path() + ".broken"));
    }
    unsetenv("XDG_DATA_HOME");
}

// The door leaves the room as its event: the play state follows it at the
// next frame, and the frame's other steps still run in the room it was
// taken in (standing in the doorway, each of them takes it again).
TEST_F(Play_State_Test, ADoorTakenIsEnteredAtTheNextFrame) {
    write_room("room_start.xml",
               floor_room("room_start", entity_xml("door", 9, 3,
                                                   {{"door_name", "out"},
                                                    {"height", "2"},
                                                    {"target_room", "room_b"},
                                                    {"target_door", "in"}})));
    write_room("room_b.xml", floor_room("room_b"));
    auto state = start();
    frame(0.0f);
    // The player's right side touches the room's edge at x 10 and their feet the floor at y 5,
    // which puts them inside the door in column 9.
    const Point2f at_exit(10 - Player::player_width, 5 - Player::player_height);
    state->get_player()->set_position(at_exit);
    // The previous position is set too, so that the first step does not take the move for motion
    // across the whole room.
    state->get_player()->set_previous_position(at_exit);

    const long steps = state->get_steps_run();
    frame(0.09f);
    EXPECT_EQ(state->get_steps_run(), steps + 3);
    EXPECT_EQ(state->get_room()->get_name(), "room_start");
    EXPECT_EQ(state->get_next_room(), "room_b");
    // How far the player's top is above the foot of the door, 5 - (5 - player_height). The next
    // room uses it to set them down at the same height beside its own door.
    EXPECT_FLOAT_EQ(state->get_room()->get_exit_offset(), Player::player_height);
    // The door is heard on entering the next room, not on being touched. Three steps in the
    // doorway would otherwise sound it three times.
    EXPECT_EQ(sounds_named("door"), 0);

    frame(0.0f);
    ASSERT_EQ(state->get_room()->get_name(), "room_b");
    EXPECT_EQ(state->get_next_room(), "");
    // Beside door "in", feet on its floor as they were on the other one's.
    EXPECT_EQ(state->get_player()->get_position(), Point2f(1, 5 - Player::player_height));
    EXPECT_EQ(sounds_named("door"), 1);
}

TEST_F(Play_State_Test, ADoorIsHeardAndTheMusicSinksUnderAMessageWithItsOwnSounds) {
    write_room("room_b.xml", floor_room("room_b"));
    auto state = start("room_start");
    frame(0.0f);
    EXPECT_EQ(sounds_named("door"), 0) << "the game's first room is arrived at, not passed into";
    state->set_next_room("room_b", "in");
    state->switch_room();
    EXPECT_EQ(sounds_named("door"), 1);

    clear_played_sounds();
    // Both pages are shown before any frame runs, so the next frame plays the sounds of both: one
    // opening, but a talk for each page.
    state->get_room()->show_message("Hello", false);
    state->get_room()->show_message("Hello again", false);  // a second page only talks
    frame(0.0f);                                            // the room's sounds are played at the state's next frame
    EXPECT_EQ(sounds_named("message_open"), 1);
    EXPECT_EQ(sounds_named("talk"), 2);
    // The music sinks gradually; 20 frames of 0.03 seconds, 0.6 seconds in all, are enough for it
    // to arrive at the full duck.
    for (int i = 0; i < 20; ++i) frame(0.03f);
    EXPECT_FLOAT_EQ(state->get_music().get_duck(), Music_Player::duck_gain);
    state->get_room()->clear_message();
    // Two pages were shown, so two are cleared, yet only one closing is heard, as only one opening
    // was.
    state->get_room()->clear_message();
    frame(0.0f);
    EXPECT_EQ(sounds_named("message_close"), 1);
    for (int i = 0; i < 20; ++i) frame(0.03f);
    EXPECT_FLOAT_EQ(state->get_music().get_duck(), 1.0f);
}

TEST_F(Play_State_Test, EachRoomPlaysItsOwnMusicOrItsZonesAndTheSameZonePlaysOn) {
    const auto room_with = [](const String& name, const String& key, const String& value) {
        auto rows = grid(10, 6);
        rows[5] = String(10, '_');
        return room_xml(rows, door(0, 3, "in"),
                        "<name>" + name + "</name><properties><property><key>" + key + "</key><value>" + value +
                            "</value></property></properties>");
    };
    write_room("room_start.xml", room_with("room_start", "zone", "crew"));
    write_room("room_crew.xml", room_with("room_crew", "zone", "crew"));
    write_room("room_hub.xml", room_with("room_hub", "zone", "hub"));
    write_room("room_plain.xml", floor_room("room_plain"));
    write_room("room_own.xml", room_with("room_own", "music", "music_title"));
    write_room("room_chords.xml", room_with("room_chords", "chords", "1"));
    auto state = start("room_start");
    frame(0.0f);
    // Picks out what was played from a source, which leaves out effects such as the door sounded
    // on every change of room. It also empties the list, so each call reports only what has
    // started since the one before.
    const auto music_started = [] {
        std::vector<String> names;
        for (const auto& s : played_sounds())
            if (s.from_source) names.push_back(s.name);
        clear_played_sounds();
        return names;
    };
    EXPECT_EQ(music_started(), std::vector<String>{"music_crew"});
    // The order matters, as each visit is judged against the room before it. A zone gives the
    // track "music_" plus its name, and crew to crew starts nothing. The hub's track starts anew
    // after the plain room, so it did not play on through it. A music property names its track in
    // full, and a room with chords starts none.
    const std::pair<const char*, std::vector<String>> visits[] = {
        {"room_crew", {}},
        {"room_hub", {"music_hub"}},
        {"room_plain", {}},
        {"room_hub", {"music_hub"}},
        {"room_own", {"music_title"}},
        {"room_chords", {}},
        {"room_crew", {"music_crew"}},
    };
    for (const auto& [room, expected] : visits) {
        state->set_next_room(room, "in");
        // Enters the room at once, without waiting for a frame, so no time passes between the
        // visits.
        state->switch_room();
        EXPECT_EQ(music_started(), expected) << room;
    }
}
