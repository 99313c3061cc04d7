// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pause menu and the video settings screen over a stand-in game, and the
// title template's widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/core/settings.h"
#include "engine/audio/sound.h"
#include "engine/ui/title_state.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

// Runs menus on the real state stack in headless mode, with counting states beneath them. The
// fixture pushes a title and then a game, and a test puts a menu on top and feeds it events,
// either straight to the state or injected and handled by the next frame. Results are read back
// from the stack, the counters, the recorded draws and sounds, and the settings loaded again from
// disk. The game, window, volumes and environment are shared by the whole process, so the fixture
// has to put them in a known condition before each test.
struct Stand_In : Gamestate_Base {
    int covered = 0, uncovered = 0, popped = 0, rendered = 0;
    void on_cover() override { ++covered; }
    void on_uncover() override { ++uncovered; }
    void on_pop() override { ++popped; }
    void render() override { ++rendered; }
};

// Every test gets its own settings folder.
class Menu_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable({800, 600});
        // The stack has to start empty: a later test counts its states and expects just the title
        // to be left.
        Headless::reset();
        // The process id keeps runs side by side apart. Tests within one process share this path,
        // which is why it is emptied before use.
        folder = std::filesystem::temp_directory_path() / ("pelmora-menu-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        // Settings saved by the buttons land in this folder instead of the user's own
        // configuration. The 1 replaces a value that is already set.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        get_Window().set_video_mode(800, 600, false);
        set_volumes(1, 1);
        title = std::make_shared<Stand_In>();
        game = std::make_shared<Stand_In>();
        // The title goes in first because it must lie at the bottom, where going back to the title
        // screen ends up.
        get_Game().push_state(title);
        get_Game().push_state(game);
    }
    void TearDown() override {
        Headless::reset();
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
        set_volumes(1, 1);
    }
    std::shared_ptr<Popup_Menu_State> open_menu() {
        auto menu = std::make_shared<Popup_Menu_State>();
        get_Game().push_state(menu);
        return menu;
    }
    // The index follows the order in which the screen lists its widgets, heading included, so a
    // widget added in between shifts the numbers used by the tests. A widget of another type gives
    // null.
    template <class T>
    T* widget_of(Widget_Gamestate& state, int index) {
        return dynamic_cast<T*>(state.get_widgets().get_widgets().at(std::size_t(index)));
    }
    // Reads the raw file, so a test can check the written words without going through
    // load_settings. A file that cannot be opened gives an empty string.
    String settings_text() {
        std::ifstream in(settings_path());
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
    std::shared_ptr<Stand_In> title, game;
};

}  // namespace

TEST_F(Menu_Test, OpeningCoversTheGameAndEscapeResumes) {
    auto menu = open_menu();
    EXPECT_EQ(game->covered, 1);
    EXPECT_EQ(get_Game().top(), menu);

    Headless::run_frame();
    EXPECT_EQ(game->rendered, 1);  // the game stays drawn under the menu
    // ...and dimmed: a translucent black quad over the whole window.
    const auto& drawn = Headless::draws();
    // Corners 0 and 2 are compared with the window's opposite corners, using the 800 x 600 set in
    // SetUp. Alpha strictly between 0 and 1 rules out both an invisible quad and one that would
    // hide the game.
    const bool dimmed = std::any_of(drawn.begin(), drawn.end(), [](const Draw_Record& d) {
        return d.texture.empty() && d.color.a > 0 && d.color.a < 1 && d.color.r == 0 && d.color.g == 0 &&
               d.color.b == 0 && d.corners[0] == Point2f(0, 0) && d.corners[2] == Point2f(800, 600);
    });
    EXPECT_TRUE(dimmed);

    // Injected events wait for a frame, so each one is followed by run_frame before the stack is
    // looked at.
    Headless::inject_event(key_event(SDLK_ESCAPE, false));  // a release does not close it
    Headless::run_frame();
    EXPECT_EQ(get_Game().top(), menu);
    Headless::inject_event(key_event(SDLK_ESCAPE, true));
    Headless::run_frame();
    EXPECT_EQ(get_Game().top(), game);
    EXPECT_EQ(game->uncovered, 1);
}

TEST_F(Menu_Test, PadStartAndEnterOnResumeClose) {
    auto menu = open_menu();
    // This event goes straight to the menu, so the stack changes without running a frame.
    SDL_Event start{};
    start.type = SDL_JOYBUTTONDOWN;
    start.jbutton.type = start.type;
    start.jbutton.button = 7;
    menu->deliver_event(start);
    EXPECT_EQ(get_Game().top(), game);

    // Resume is chosen from the start, so the keyboard alone works.
    menu = open_menu();
    menu->deliver_event(key_event(SDLK_RETURN, true));
    EXPECT_EQ(get_Game().top(), game);
}

// Up and down keep to a column where a row has two buttons, and come out of
// a wide button in the column they went in by; left and right go along the
// row, except on a volume, which they step.
TEST_F(Menu_Test, UpAndDownKeepToAColumnAndLeftAndRightGoAlongTheRow) {
    // Passing a callback puts Restart room beside Resume, which the plain menu from open_menu does
    // not have. It does nothing, as no move here accepts a button.
    auto menu = std::make_shared<Popup_Menu_State>("", [] {});
    get_Game().push_state(menu);
    const float left = 250, right = 405;
    // Gives the top edge of a row: row 0 is at 140, row 2 at 140 + 2 * 56 = 252 and row 5 at 420.
    const auto row_y = [](int row) { return 140.0f + 56.0f * float(row); };
    // The moves form one walk, each starting where the last one ended, so they cannot be reordered
    // or dropped singly. From Assists, two presses of Down pass the wide row 3 and reach x 405
    // again in row 4, which shows that the column is remembered.
    const struct {
        Key key;
        int presses;
        Point2f lands_on;
    } moves[] = {
        {SDLK_DOWN, 1, {left, row_y(1)}},    // Resume to Title screen
        {SDLK_DOWN, 1, {left, row_y(2)}},    // Controls, below where Resume was
        {SDLK_RIGHT, 1, {right, row_y(2)}},  // Assists
        {SDLK_DOWN, 2, {right, row_y(4)}},   // through Video settings to Music
        {SDLK_RIGHT, 1, {right, row_y(4)}},  // a volume steps, the choice stays
        {SDLK_DOWN, 1, {left, row_y(5)}},    // Quit
        {SDLK_DOWN, 1, {right, row_y(0)}},   // round to the top, still on the right: Restart room
        {SDLK_LEFT, 1, {left, row_y(0)}},    // Resume
        {SDLK_UP, 1, {left, row_y(5)}},      // round to the bottom: Quit
        {SDLK_UP, 1, {left, row_y(4)}},      // Effects
        {SDLK_UP, 2, {left, row_y(2)}},      // Controls
    };
    for (const auto& m : moves) {
        for (int i = 0; i < m.presses; ++i) menu->deliver_event(key_event(m.key));
        // No two buttons share an upper left corner, so the position is enough to tell which one
        // is chosen.
        const Widget* chosen = menu->get_widgets().get_chosen();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->get_upper_left(), m.lands_on) << SDL_GetKeyName(m.key) << " x" << m.presses;
    }
}

TEST_F(Menu_Test, TitleScreenPopsTheMenuAndTheGame) {
    auto menu = open_menu();
    menu->deliver_event(key_event(SDLK_DOWN, true));  // Resume -> Title screen
    menu->deliver_event(key_event(SDLK_RETURN, true));
    // Three states were on the stack, so one left means that the menu and the game both went. The
    // title comes to the top once and must be told once.
    EXPECT_EQ(get_Game().stack_size(), 1u);
    EXPECT_EQ(get_Game().top(), title);
    EXPECT_EQ(game->popped, 1);
    EXPECT_EQ(title->uncovered, 1);
}

TEST_F(Menu_Test, TitleScreenNeverPopsTheBottomState) {
    get_Game().pop_state();  // only the title is left
    auto menu = std::make_shared<Popup_Menu_State>();
    get_Game().push_state(menu);
    // There is no game between the menu and the title here, so only the menu may go.
    menu->back_to_title();
    EXPECT_EQ(get_Game().top(), title);
}

TEST_F(Menu_Test, QuitEndsTheLoop) {
    Popup_Menu_State::Quit_Button quit(Point2f(0, 0), Point2f(10, 10));
    quit.on_accept();
    EXPECT_TRUE(get_Game().is_quitting());
}

TEST_F(Menu_Test, VolumesScaleTheirOwnSoundsAndAreRemembered) {
    // Both buttons are 200 wide, so the middle is at x 100: the clicks below at x 20 fall in the
    // left half and those at x 150 in the right.
    Popup_Menu_State::Volume_Button effects(Point2f(0, 0), Point2f(200, 60), Popup_Menu_State::Volume_Button::effects);
    Popup_Menu_State::Volume_Button music(Point2f(0, 0), Point2f(200, 60), Popup_Menu_State::Volume_Button::music);
    // Plays one sound of each kind and returns the two gains, effect first. The old records are
    // cleared so that the indices 0 and 1 mean these two sounds.
    const auto heard = [] {
        clear_played_sounds();
        play_sound("jump1");
        Sound_Source source;
        source.set_buffer(get_Sounds()["music"]);
        source.play();
        EXPECT_EQ(played_sounds().size(), 2u);
        // An ASSERT cannot be used in a lambda that returns a value, so the size is tested again
        // before indexing. The -1 pair matches no expected gain.
        return played_sounds().size() == 2 ? std::pair(played_sounds()[0].gain, played_sounds()[1].gain)
                                           : std::pair(-1.0f, -1.0f);
    };
    // Each way of changing a volume, with what it leaves.
    struct Case {
        const char* what;
        std::function<void()> act;
        // Percentages after act has run. The cases build on each other: effects go 100, 90, then
        // -30 held at 0, then 10. Music goes 90, then 100 + 10 held at 100, then 50 + 10 = 60.
        int effects, music;
    };
    const Case cases[] = {
        {"left arrow lowers effects", [&] { effects.adjust(-1); }, 90, 100},
        {"a click on music's left half",
         [&] {
             music.on_mouse_button(Point2f(20, 30), SDL_BUTTON_LEFT, true);
             music.on_mouse_button(Point2f(20, 30), SDL_BUTTON_LEFT, false);
         },
         90, 90},
        {"down to nothing", [&] { effects.set_percent(-30); }, 0, 90},
        {"Enter raises", [&] { effects.on_accept(); }, 10, 90},
        {"past full stays full",
         [&] {
             music.set_percent(100);
             music.on_accept();
         },
         10, 100},
        {"a click on the right half raises",
         [&] {
             music.set_percent(50);
             music.on_mouse_button(Point2f(150, 30), SDL_BUTTON_LEFT, true);
             music.on_mouse_button(Point2f(150, 30), SDL_BUTTON_LEFT, false);
         },
         10, 60},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(effects.percent(), c.effects) << c.what;
        EXPECT_EQ(music.percent(), c.music) << c.what;
        // One number has to agree in three places: on the button, in the gain of what is played
        // and in the stored settings. 90 percent must be heard as 0.9.
        const auto [effect_gain, music_gain] = heard();
        EXPECT_FLOAT_EQ(effect_gain, float(c.effects) / 100) << c.what;
        EXPECT_FLOAT_EQ(music_gain, float(c.music) / 100) << c.what;
        EXPECT_EQ(load_settings().effects_volume, c.effects) << c.what;
        EXPECT_EQ(load_settings().music_volume, c.music) << c.what;
    }
    EXPECT_EQ(effects.get_text(), "Effects 10 %");
    EXPECT_NE(settings_text().find("music_volume 60"), String::npos);
}

TEST_F(Menu_Test, VideoSettingsApplyAtOnceAndUndo) {
    auto menu = open_menu();
    // Heading, Resume, Title screen, Controls, Assists, then Video settings.
    widget_of<Popup_Menu_State::Configure_Video_Button>(*menu, 5)->on_accept();
    auto screen = std::dynamic_pointer_cast<Video_Settings_State>(get_Game().top());
    ASSERT_TRUE(screen);

    // Widgets: heading, fullscreen, scaling, frame limit, the sizes, undo, back.
    widget_of<Text_Button>(*screen, 4 + 1)->on_accept();  // 1024 x 768
    // The sizes begin at widget 4, so 4 + 1 is the second of them. The window changes on accept,
    // with no separate step to apply it.
    EXPECT_EQ(Window::g_screen_size, Point2i(1024, 768));
    widget_of<Text_Button>(*screen, 1)->on_accept();
    EXPECT_TRUE(get_Window().is_fullscreen());
    const Settings stored = load_settings();
    // The size is optional and must be present before it is read. Going fullscreen leaves the
    // stored window size at 1024 x 768.
    ASSERT_TRUE(stored.window_size);
    EXPECT_EQ(*stored.window_size, Point2i(1024, 768));
    EXPECT_TRUE(stored.fullscreen);
    Text_Button* frame_limit = widget_of<Text_Button>(*screen, 3);
    frame_limit->on_accept();
    EXPECT_EQ(get_Window().get_frame_limit(), Frame_Limit::fps30);
    EXPECT_EQ(frame_limit->get_text(), "Frame limit: 30 per second");
    EXPECT_EQ(load_settings().frame_limit, Frame_Limit::fps30);

    // A single undo takes back the size, the fullscreen switch and the frame limit together, in
    // the stored settings as well as the window.
    screen->undo();
    EXPECT_EQ(Window::g_screen_size, Point2i(800, 600));
    EXPECT_FALSE(get_Window().is_fullscreen());
    EXPECT_FALSE(load_settings().fullscreen);
    EXPECT_EQ(load_settings().frame_limit, Frame_Limit::display);

    screen->deliver_event(key_event(SDLK_ESCAPE, true));
    EXPECT_EQ(get_Game().top(), menu);
}

namespace {

// Two separate types, so that a cast can tell which button pushed its state.
struct Fake_Play : Gamestate_Base {};
struct Fake_Instructions : Gamestate_Base {};

// The using lines make the template's members public, so the test can compare their addresses and
// press the buttons directly.
struct Open_Title : Title_State<Fake_Play, Fake_Instructions> {
    Open_Title() : Title_State("\nPelmora") {}
    using Title_State::instructions_button;
    using Title_State::play_button;
    using Title_State::title;
};

}  // namespace

TEST_F(Menu_Test, TitleTemplateLendsItsWidgetsInOrder) {
    // Starts from grey, so the opaque black found at the end must have been set in between.
    get_Video().set_clear_color(Color(1, 0.5f, 0.5f, 0.5f));
    {
        // The block lets go of the screen before the clear colour is read.
        auto screen = std::make_shared<Open_Title>();
        const auto& ws = screen->get_widgets().get_widgets();
        ASSERT_EQ(ws.size(), 8u);
        // The list holds the addresses of the screen's own members, not copies, so it is good only
        // while the screen lives.
        EXPECT_EQ(ws[0], &screen->title);
        EXPECT_EQ(ws[1], &screen->play_button);
        EXPECT_NE(dynamic_cast<Popup_Menu_State::Controls_Button*>(ws[3]), nullptr);
        EXPECT_NE(dynamic_cast<Popup_Menu_State::Configure_Video_Button*>(ws[4]), nullptr);
        EXPECT_NE(dynamic_cast<Popup_Menu_State::Volume_Button*>(ws[5]), nullptr);
        EXPECT_NE(dynamic_cast<Popup_Menu_State::Volume_Button*>(ws[6]), nullptr);
        EXPECT_NE(dynamic_cast<Popup_Menu_State::Quit_Button*>(ws[7]), nullptr);
        EXPECT_EQ(screen->title.get_text(), "\nPelmora");
        EXPECT_EQ(screen->title.get_vertical_justification(), 1);
        EXPECT_EQ(screen->get_virtual_window().lower_right(), Point2f(800, 600));

        get_Game().push_state(screen);
        screen->play_button.on_accept();
        EXPECT_NE(std::dynamic_pointer_cast<Fake_Play>(get_Game().top()), nullptr);
        screen->instructions_button.on_accept();
        EXPECT_NE(std::dynamic_pointer_cast<Fake_Instructions>(get_Game().top()), nullptr);
        Headless::reset();
    }
    EXPECT_EQ(get_Video().get_clear_color(), Color(1, 0, 0, 0));
}
