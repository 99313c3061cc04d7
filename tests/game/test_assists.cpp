// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Assists: kept in the settings, the game's speed stretching the steps in
// real time and nothing else, the assists screen, and the ending that names
// the assists a game has used.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/core/settings.h"
#include "engine/platform/window.h"
#include "entities/player.h"
#include "game/assists.h"
#include "game/assists_screen.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "tests/sdl_events.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {

TEST(Assists, SettingsHoldThemOnlyWhileTheyAreOn) {
    const struct {
        const char* text;
        int speed;
        bool harmless, preview;
    } cases[] = {
        {"", 100, false, false},
        {"game_speed 70\nassist_harmless 1\nassist_flight_preview on\n", 70, true, true},
        {"game_speed 50\n", 50, false, false},
        // Out of range: the game's own speed, with a warning.
        {"game_speed 40\n", 100, false, false},
        {"game_speed 120\n", 100, false, false},
    };
    for (const auto& c : cases) {
        const Assists a = assists_from(parse_settings(c.text));
        EXPECT_EQ(a.game_speed, c.speed) << c.text;
        EXPECT_EQ(a.harmless, c.harmless) << c.text;
        EXPECT_EQ(a.preview_all_jumps, c.preview) << c.text;
        Settings s;
        write_assists(a, s);
        EXPECT_EQ(assists_from(parse_settings(format_settings(s))), a) << c.text;
    }
    // Turned off, their lines go, and the player's own lines stay.
    Settings s;
    write_assists(Assists{70, true, true}, s);
    const String on = format_settings(s, "# mine\nshader crt\n");
    EXPECT_NE(on.find("game_speed 70\n"), String::npos);
    write_assists(Assists{}, s);
    const String off = format_settings(s, on);
    EXPECT_EQ(off.find("game_speed"), String::npos) << off;
    EXPECT_EQ(off.find("assist_"), String::npos) << off;
    EXPECT_NE(off.find("# mine\nshader crt\n"), String::npos) << off;
}

TEST(Assists, TheEndingNamesThoseUsedAndProgressKeepsThem) {
    EXPECT_EQ(assists_used_text(Assists_Used{}), "");
    Assists_Used used;
    used.note(Assists{80, false, false});
    used.note(Assists{60, false, true});
    used.note(Assists{});  // back to normal later: the slowest is what counts
    EXPECT_EQ(assists_used_text(used), "Assists: game speed 60 %, every jump's flight shown");
    used.note(Assists{100, true, false});
    EXPECT_EQ(assists_used_text(used), "Assists: game speed 60 %, harmless spikes and foes, every jump's flight shown");

    Progress p;
    p.assists_used = used;
    Progress back;
    String error;
    ASSERT_TRUE(parse_progress(format_progress(p), back, error)) << error;
    EXPECT_EQ(back.assists_used, used);
    // A game without assists writes no line of them; a later game's assist is kept as it is.
    EXPECT_EQ(format_progress(Progress()).find("assist"), String::npos);
    ASSERT_TRUE(parse_progress("room a\ndoor b\nassist_used rewind\n", back, error)) << error;
    EXPECT_EQ(back.unknown_lines, std::vector<String>{"assist_used rewind"});
    EXPECT_FALSE(parse_progress("room a\ndoor b\ngame_speed_used 20\n", back, error));
}

class Assists_Play : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        Window::g_screen_size = Point2i(1366, 768);
        auto rows = grid(10, 6);
        rows[5] = String(10, '_');
        write_room("room_start.xml", room_xml(rows, entity_xml("door", 0, 3, {{"door_name", "in"}, {"height", "2"}}),
                                              "<name>room_start</name>"));
    }
    void TearDown() override {
        Headless::reset();
        Scratch_Rooms::TearDown();
    }
    std::shared_ptr<Play_State> start(const Assists& assists) {
        auto state = std::make_shared<Play_State>();
        state->use_assists(assists);
        get_Game().push_state(state);
        return state;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Headless::advance_clock(1.0f / 60);
            Headless::run_frame();
        }
    }
};

// Half speed: half the steps in the same real time, each the same step, so
// the jump passes through the very same places.
TEST_F(Assists_Play, AtHalfSpeedEachStepTakesTwiceAsLongAndIsTheSameStep) {
    // The player's places step by step, jumping at step 20, and how many
    // steps 2 s of real time gave.
    const auto run = [&](const Assists& assists, std::vector<Point2f>& path) {
        auto state = start(assists);
        while (state->get_steps_run() < 20) frames(1);
        state->get_player()->jump_request = true;
        for (int i = 0; i < 240 && path.size() < 60; ++i) {
            const long before = state->get_steps_run();
            frames(1);
            if (state->get_steps_run() != before) path.push_back(state->get_player()->get_position());
        }
        frames(120);
        const long steps_in_two_seconds = state->get_steps_run();
        frames(120);
        get_Game().pop_state();
        Headless::reset();
        return state->get_steps_run() - steps_in_two_seconds;
    };
    std::vector<Point2f> normal_path, slow_path;
    const long normal_steps = run(Assists{}, normal_path);
    const long slow_steps = run(Assists{50, false, false}, slow_path);
    EXPECT_NEAR(double(normal_steps), 2 / logic_step_seconds, 2.0);
    EXPECT_NEAR(double(slow_steps), double(normal_steps) / 2, 2.0);
    ASSERT_EQ(normal_path.size(), 60u);
    EXPECT_EQ(normal_path, slow_path);
    EXPECT_NE(normal_path.front(), normal_path.back());
}

TEST_F(Assists_Play, ChangingTheSpeedMidGameOwesNoSteps) {
    auto state = start(Assists{50, false, false});
    frames(120);  // two real seconds: one logic second
    EXPECT_NEAR(state->get_time_processed(), 1.0f, 0.05f);
    const long before = state->get_steps_run();
    state->use_assists(Assists{});
    frames(1);
    EXPECT_LE(state->get_steps_run() - before, 1);
    frames(60);
    EXPECT_NEAR(state->get_time_processed(), 2.0f, 0.05f);
    // The player follows the other assists at once.
    state->use_assists(Assists{100, true, true});
    EXPECT_TRUE(state->get_player()->harmless);
    EXPECT_TRUE(state->get_player()->preview_all_jumps);
    EXPECT_EQ(assists_used_text(state->get_assists_used()), "Assists: game speed 50 %");
    frames(2);
    EXPECT_TRUE(state->get_assists_used().harmless);
}

class Assists_Screen_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable({800, 600});
        Headless::reset();
        folder = std::filesystem::temp_directory_path() / ("pelmora-assists-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override {
        Headless::reset();
        get_Window().set_pause_on_focus_loss(true);
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(Assists_Screen_Test, TheMenusButtonOpensItAndEveryChoiceIsStoredAtOnce) {
    register_assists_screen();
    get_Game().push_state(std::make_shared<Popup_Menu_State>());
    Popup_Menu_State::Assists_Button(Point2f(0, 0), Point2f(10, 10)).on_accept();
    auto screen = std::dynamic_pointer_cast<Assists_Screen>(get_Game().top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->choice_text(0), "Game speed 100 %");

    // Up from Back to the choices above it, left and right step the speed.
    screen->deliver_event(key_event(SDLK_UP));
    screen->deliver_event(key_event(SDLK_UP));
    screen->deliver_event(key_event(SDLK_UP));
    screen->deliver_event(key_event(SDLK_UP));
    screen->deliver_event(key_event(SDLK_LEFT));
    screen->deliver_event(key_event(SDLK_LEFT));
    EXPECT_EQ(load_assists().game_speed, 80);
    screen->deliver_event(key_event(SDLK_RIGHT));
    EXPECT_EQ(load_assists().game_speed, 90);
    // Enter slows it down and from the slowest comes back to full speed, never below.
    const int presses[] = {80, 70, 60, 50, 100};
    for (const int speed : presses) {
        screen->deliver_event(key_event(SDLK_RETURN));
        EXPECT_EQ(load_assists().game_speed, speed);
    }
    screen->toggle_harmless();
    screen->toggle_preview();
    screen->toggle_pause_on_focus_loss();
    EXPECT_EQ(load_assists(), (Assists{100, true, true}));
    EXPECT_FALSE(load_settings().pause_on_focus_loss);
    EXPECT_FALSE(get_Window().get_pause_on_focus_loss());
    EXPECT_EQ(screen->choice_text(1), "Spikes and foes: push back");
    EXPECT_EQ(screen->choice_text(3), "Pause when the window is left: off");
    // A click on the speed's left half slows the game, on its right half speeds it up.
    for (const auto& [x, speed] : {std::pair(200, 90), std::pair(600, 100)}) {
        screen->deliver_event(mouse_button_event(x, 120, true));
        screen->deliver_event(mouse_button_event(x, 120, false));
        EXPECT_EQ(load_assists().game_speed, speed) << x;
    }

    screen->deliver_event(key_event(SDLK_ESCAPE));
    EXPECT_NE(get_Game().top(), screen);
}

}  // namespace
