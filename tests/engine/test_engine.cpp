// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/platform/chronometer.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/headless.h"
#include "engine/platform/input.h"
#include "engine/audio/sound.h"
#include "engine/core/warnings.h"

using namespace Varno;

namespace {

// The count lives in the test, not in the state, because the stack gets the only pointer to the
// state. The int must outlive the engine that holds it.
struct Counting_State : Gamestate_Base {
    int* pops;
    explicit Counting_State(int* pops_) : pops(pops_) {}
    void on_pop() override { ++*pops; }
};

}  // namespace

// Each kind of engine state is first moved off its default, then the engine is replaced and each
// is read again through the same global calls.
TEST(Engine, AFreshEngineKeepsNothingOfTheLastOne) {
    Headless::enable(Point2i(800, 600));
    int pops = 0;
    get_Game().push_state(std::make_shared<Counting_State>(&pops));
    get_Video().set_2d_view({{0, 0}, {10, 10}}, {{5, 5}, {50, 50}}, false);
    get_Video().set_color(Color(0.5f, 0, 0, 0));
    write_to_console("a line");
    warn_once("a problem");
    Headless::set_key_held(SDLK_a, true);
    Headless::advance_clock(3);
    play_sound("no_such_sound");
    render_image("", {0, 0}, {1, 1});
    // These two checks keep the later ones honest: had nothing been drawn or played, finding both
    // lists empty afterwards would show nothing.
    ASSERT_FALSE(Headless::draws().empty());
    ASSERT_FALSE(played_sounds().empty());

    use_headless_engine(Point2i(1280, 720));
    // The old states were told they leave, while their engine was current.
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(get_Game().stack_size(), 0u);
    EXPECT_EQ(Window::g_screen_size, Point2i(1280, 720));
    EXPECT_EQ(get_Video().get_view().viewport, (Rect2f{{0, 0}, {1, 1}}));
    EXPECT_EQ(get_Video().get_color(), Color());
    EXPECT_TRUE(Headless::console_lines().empty());
    EXPECT_TRUE(Headless::warnings().empty());
    EXPECT_TRUE(Headless::draws().empty());
    EXPECT_TRUE(played_sounds().empty());
    EXPECT_FALSE(get_key_state(SDLK_a));
    // The old clock had been advanced by 3 seconds, so an exact zero means that the new engine
    // counts from its own start.
    EXPECT_EQ(engine_seconds(), 0.0);
    // Warned-once memory goes with its engine.
    warn_once("a problem");
    // The same text was already warned about before the switch; a memory that outlived its engine
    // would swallow this call and leave 0 here.
    EXPECT_EQ(Headless::warnings().size(), 1u);
}

// Window::g_screen_size is used like a plain variable but stands for the current engine's field.
// Writing x alone turns 640x480 into 1000x480, and after the switch the same name reads 320x200.
TEST(Engine, ScreenSizeReadsAndWritesTheCurrentEngine) {
    Window::g_screen_size = Point2i(640, 480);
    EXPECT_EQ(get_Engine().screen_size, Point2i(640, 480));
    Window::g_screen_size.x = 1000;
    const Point2i size = Window::g_screen_size;
    EXPECT_EQ(size, Point2i(1000, 480));
    EXPECT_FLOAT_EQ(float(Window::g_screen_size.y) / 2, 240.0f);
    use_headless_engine(Point2i(320, 200));
    EXPECT_EQ(Window::g_screen_size, Point2i(320, 200));
}
