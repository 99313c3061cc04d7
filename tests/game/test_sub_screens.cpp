// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The screens laid over the game or the title: each draws what is under it,
// dimmed, and closes on Escape and the pad's Back with the back sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/audio/sound.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/video/video.h"
#include "game/assists_screen.h"
#include "game/controls_screen.h"
#include "game/stations.h"
#include "game/stations_screen.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

struct Stand_In : Gamestate_Base {
    int backdrops = 0;
    void render_backdrop() override { ++backdrops; }
};

class Sub_Screen_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable({800, 600});
        Headless::reset();
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("pelmora-sub-screens-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }
    void TearDown() override {
        Headless::reset();
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(folder);
    }
    // Looks through everything recorded since the last clear_played_sounds(), so clear before the
    // press being judged.
    static bool back_sound_played() {
        const auto& heard = played_sounds();
        return std::any_of(heard.begin(), heard.end(), [](const Played_Sound& s) { return s.name == "menu_back"; });
    }
    std::filesystem::path folder;
    // Destroyed with the fixture, after TearDown() has run.
    Station_Scope keep_station;
};

}  // namespace

TEST_F(Sub_Screen_Test, EachDrawsWhatIsUnderItDimmedAndClosesOnEscapeOrPadBackWithTheBackSound) {
    const struct {
        const char* name;
        std::function<Gamestate()> make;
        bool start_closes;  // the pad's Start, which opens the pause menu
    } screens[] = {
        {"pause menu", [] { return std::make_shared<Popup_Menu_State>(); }, true},
        {"video settings", [] { return std::make_shared<Video_Settings_State>(); }, false},
        {"controls", [] { return std::make_shared<Controls_Screen>(); }, false},
        {"assists", [] { return std::make_shared<Assists_Screen>(); }, false},
        {"stations", [] { return std::make_shared<Stations_Screen>(); }, false},
    };
    const struct {
        const char* name;
        SDL_Event event;
        // What every screen does; the pause menu's answer to Start is added from start_closes in
        // the loop.
        bool closes;
    } presses[] = {
        {"Escape released", key_event(SDLK_ESCAPE, false), false},
        {"pad Back released", pad_button_event(1, false), false},
        {"Escape", key_event(SDLK_ESCAPE), true},
        {"pad Back", pad_button_event(1, true), true},
        {"pad Start", pad_button_event(7, true), false},
    };
    for (const auto& s : screens) {
        auto under = std::make_shared<Stand_In>();
        get_Game().push_state(under);
        const Gamestate screen = s.make();
        get_Game().push_state(screen);
        Headless::run_frame();
        // At least once, not exactly once: a repeated backdrop is no failure.
        EXPECT_GE(under->backdrops, 1) << s.name;
        const auto& drawn = Headless::draws();
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                [](const Draw_Record& d) {
                                    // Alpha comes first: black at 0.6, from one corner of the
                                    // window to the opposite one.
                                    return d.texture.empty() && d.color == Color(0.6f, 0, 0, 0) &&
                                           d.corners[0] == Point2f(0, 0) && d.corners[2] == Point2f(800, 600);
                                }))
            << s.name << " is not drawn over a dimmed backdrop";
        for (const auto& p : presses) {
            // A press that closed the screen popped it, so it goes back on for the next: Escape
            // closes it, and pad Back needs it on top again.
            if (get_Game().top() != screen) get_Game().push_state(screen);
            clear_played_sounds();
            // Handed straight to the screen, so the stack can be compared without running a frame.
            screen->deliver_event(p.event);
            // SDL_Event is a union, so the button number means nothing for a key event; the type
            // test rules those out. Pad Start gives true for the pause menu and false for the
            // other four.
            const bool closes =
                p.closes || (s.start_closes && p.event.jbutton.button == 7 && p.event.type == SDL_JOYBUTTONDOWN);
            EXPECT_EQ(get_Game().top() != screen, closes) << s.name << ", " << p.name;
            EXPECT_EQ(back_sound_played(), closes) << s.name << ", " << p.name;
        }
        while (get_Game().stack_size() > 0) get_Game().pop_state();
    }
}
