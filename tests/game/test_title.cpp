// The title screen run headless: its layout, the fade-in read back from the
// recorded fade quad, the credits, the pointer and the ignored keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/command_line.h"
#include "engine/game.h"
#include "engine/headless.h"
#include "engine/sound.h"
#include "engine/text_button.h"
#include "engine/window.h"
#include "game/bootstrap.h"
#include "game/play_state.h"
#include "game/title_screen.h"

namespace {

using Varno::Draw_Record;
using Varno::Point2f;
using Varno::Point2i;
namespace Headless = Varno::Headless;

// Only there to cover the title and pop off it, as a game does.
class Stand_In_Game : public Varno::Gamestate_Base {};

class Title_Test : public ::testing::Test {
protected:
    void SetUp() override { open(Headless::default_window_size); }
    void TearDown() override {
        Headless::reset();
        game_finished = false;
    }

    void open(const Point2i& window) {
        Headless::enable(window);
        Headless::reset();
        Varno::clear_played_sounds();
        game_finished = false;
        title = std::make_shared<My_Title_State>();
        Varno::get_Game().push_state(title);
    }

    // Moves logic time on and draws one frame; the draws are that frame's.
    void frame_after(float seconds) {
        Headless::advance_clock(seconds);
        Headless::clear_draws();
        Headless::run_frame();
    }

    // The frame's last untextured black quad over the whole window.
    static const Draw_Record* fade_quad() {
        const Point2i window = Varno::Window::g_screen_size;
        const Draw_Record* found = nullptr;
        for (const Draw_Record& d : Headless::draws()) {
            const bool black = d.color.r == 0 && d.color.g == 0 && d.color.b == 0;
            if (d.texture.empty() && d.text.empty() && black && d.corners[0] == Point2f(0, 0) &&
                std::abs(d.corners[2].x - float(window.x)) < 0.5f && std::abs(d.corners[2].y - float(window.y)) < 0.5f)
                found = &d;
        }
        return found;
    }

    static float fade_alpha() {
        const Draw_Record* quad = fade_quad();
        EXPECT_NE(quad, nullptr) << "no fade quad drawn";
        return quad ? quad->color.a : -1;
    }

    // The right-most pixel of the text lines that contain `needle`, or -1.
    static float text_right_edge(const Varno::String& needle) {
        float right = -1;
        for (const Draw_Record& d : Headless::draws())
            if (!d.text.empty() && d.text.find(needle) != Varno::String::npos)
                for (const Point2f& c : d.corners) right = std::max(right, c.x);
        return right;
    }

    static bool drawn(const Varno::String& needle) { return text_right_edge(needle) >= 0; }

    static int times_played(const Varno::String& name) {
        return int(std::count_if(Varno::played_sounds().begin(), Varno::played_sounds().end(),
                                 [&](const Varno::Played_Sound& s) { return s.name == name; }));
    }

    Varno::Text_Button* button(const Varno::String& text) {
        for (Varno::Widget* w : title->get_widgets().get_widgets())
            if (auto* b = dynamic_cast<Varno::Text_Button*>(w); b && b->get_text() == text) return b;
        return nullptr;
    }

    std::shared_ptr<My_Title_State> title;
};

TEST_F(Title_Test, WidgetsAreLiftedAndPlayTakesTheInstructionsPlace) {
    struct Place {
        Point2f upper_left, lower_right;
    };
    // In lending order; the instructions button is gone.
    const Place expected[] = {{{0, -50}, {800, 150}},   {{200, 150}, {600, 290}}, {{200, 310}, {600, 370}},
                              {{200, 390}, {260, 450}}, {{400, 390}, {600, 450}}};
    const auto& widgets = title->get_widgets().get_widgets();
    ASSERT_EQ(widgets.size(), std::size(expected));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_EQ(widgets[i]->get_upper_left(), expected[i].upper_left) << "widget " << i;
        EXPECT_EQ(widgets[i]->get_lower_right(), expected[i].lower_right) << "widget " << i;
    }
    ASSERT_NE(button("Play"), nullptr);
    EXPECT_EQ(button("Instructions"), nullptr);
}

TEST_F(Title_Test, ButtonsShareTheTitleLookOverTheStarField) {
    using Varno::Color;
    using Varno::Widget_Look;
    const auto& widgets = title->get_widgets().get_widgets();
    ASSERT_EQ(widgets.size(), 5u);
    const auto* look = dynamic_cast<const Varno::Widget_Renderer_Tricolor*>(widgets[1]->get_Renderer());
    ASSERT_NE(look, nullptr);
    for (std::size_t i : {std::size_t(2), std::size_t(4)})  // video settings, quit
        EXPECT_EQ(widgets[i]->get_Renderer(), look) << "widget " << i;
    const struct {
        Widget_Look look;
        Color fill, border;
    } colours[] = {{Widget_Look::normal, Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1)},
                   {Widget_Look::hovered, Color(0.15f, 1, 1, 1), Color(1, 1, 1, 1)},
                   {Widget_Look::pressed, Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)}};
    for (const auto& c : colours) {
        EXPECT_EQ(look->fill(c.look), c.fill) << int(c.look);
        EXPECT_EQ(look->border(c.look), c.border) << int(c.look);
    }

    // The stars come first, so everything else is drawn over them.
    frame_after(6);
    const auto& draws = Headless::draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().texture, "stars");
}

TEST_F(Title_Test, FadesInFromBlackOverFiveSecondsOfLogicTime) {
    // Steps run in whole 0.03 s, one step behind the clock.
    constexpr float tolerance = 0.02f;
    struct Case {
        float clock, alpha;
    };
    const Case cases[] = {{0, 1}, {2.5f, 0.5f}, {5, 0}, {9, 0}};
    float now = 0;
    for (const Case& c : cases) {
        frame_after(c.clock - now);
        now = c.clock;
        EXPECT_NEAR(fade_alpha(), c.alpha, tolerance) << "at " << c.clock << " s";
    }
}

TEST_F(Title_Test, CoveredTitleNeitherFadesNorTurns) {
    frame_after(1);
    const float before = title->get_time_processed();
    Varno::get_Game().push_state(std::make_shared<Stand_In_Game>());
    frame_after(10);
    Varno::get_Game().pop_state();
    frame_after(0);
    EXPECT_NEAR(title->get_time_processed(), before, 0.031f);
    EXPECT_NEAR(fade_alpha(), 0.8f, 0.02f);
}

TEST_F(Title_Test, ThanksAndASecondFadeOnlyAfterAFinishedGame) {
    frame_after(6);
    EXPECT_TRUE(drawn("Developed by:"));
    EXPECT_TRUE(drawn("Pelmora team"));
    EXPECT_FALSE(drawn("Special Thanks to:"));
    EXPECT_EQ(times_played("opening"), 1);

    // A game that ends by drifting off: the state on top pops with the flag set.
    Varno::get_Game().push_state(std::make_shared<Stand_In_Game>());
    frame_after(1);
    game_finished = true;
    Varno::get_Game().pop_state();

    frame_after(0.01f);
    EXPECT_TRUE(drawn("Special Thanks to:"));
    EXPECT_TRUE(drawn("and " + title->get_thanks().at(1)));
    EXPECT_TRUE(drawn("Developed by:"));
    EXPECT_NEAR(fade_alpha(), 1, 0.02f);
    EXPECT_EQ(times_played("opening"), 2);
    frame_after(2.5f);
    EXPECT_NEAR(fade_alpha(), 0.5f, 0.02f);
}

TEST_F(Title_Test, BackFromAnAbandonedGamePlaysOpeningWithoutFade) {
    frame_after(6);
    Varno::get_Game().push_state(std::make_shared<Stand_In_Game>());
    Varno::get_Game().pop_state();
    frame_after(0.01f);
    EXPECT_FALSE(drawn("Special Thanks to:"));
    EXPECT_NEAR(fade_alpha(), 0, 0.001f);
    EXPECT_EQ(times_played("opening"), 2);
}

TEST_F(Title_Test, BackFromTheVideoSettingsTheScreenSimplyGoesOn) {
    game_finished = true;
    frame_after(6);
    Varno::clear_played_sounds();
    Varno::get_Game().push_state(std::make_shared<Varno::Video_Settings_State>());
    Varno::get_Game().pop_state();
    frame_after(0.01f);
    EXPECT_EQ(times_played("opening"), 0);
    EXPECT_NEAR(fade_alpha(), 0, 0.001f);
}

TEST_F(Title_Test, FinishedGameTitleDoesNotPlayOpeningOnPush) {
    Headless::reset();
    Varno::clear_played_sounds();
    game_finished = true;
    Varno::get_Game().push_state(std::make_shared<My_Title_State>());
    EXPECT_EQ(times_played("opening"), 0);
}

TEST_F(Title_Test, PointerIsPutOverThePlayButton) {
    EXPECT_EQ(title_pointer_spot({1280, 720}), Point2i(768, 261));
    ASSERT_NE(button("Play"), nullptr);
    EXPECT_TRUE(button("Play")->is_hovered());
}

TEST_F(Title_Test, EveryClickOnPlayStartsAFreshGame) {
    // Low in the Play button, where the instructions button used to be.
    const Point2i window = Varno::Window::g_screen_size;
    const float scale = std::min(float(window.x) / 800, float(window.y) / 600);
    const Uint16 x = Uint16((float(window.x) - 800 * scale) / 2 + 400 * scale);
    const Uint16 y = Uint16((float(window.y) - 600 * scale) / 2 + 280 * scale);
    auto click = [&] {
        for (Uint8 type : {Uint8(SDL_MOUSEBUTTONDOWN), Uint8(SDL_MOUSEBUTTONUP)}) {
            SDL_Event event{};
            event.type = type;
            event.button.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            Headless::inject_event(event);
        }
        frame_after(0.05f);
    };

    click();
    ASSERT_EQ(Varno::get_Game().stack_size(), 2u);
    const Varno::Gamestate first = Varno::get_Game().top();
    EXPECT_NE(dynamic_cast<Play_State*>(first.get()), nullptr);
    Varno::get_Game().pop_state();
    frame_after(0.05f);

    click();
    ASSERT_EQ(Varno::get_Game().stack_size(), 2u);
    EXPECT_NE(dynamic_cast<Play_State*>(Varno::get_Game().top().get()), nullptr);
    EXPECT_NE(Varno::get_Game().top(), first);
}

TEST_F(Title_Test, KeysDoNothing) {
    const SDLKey keys[] = {SDLK_ESCAPE, SDLK_DOWN, SDLK_RETURN, SDLK_SPACE, SDLK_d};
    for (SDLKey key : keys) {
        for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
            SDL_Event event{};
            event.type = type;
            event.key.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = key;
            Headless::inject_event(event);
        }
        frame_after(0.1f);
        EXPECT_EQ(Varno::get_Game().stack_size(), 1u) << "key " << int(key);
        EXPECT_EQ(Varno::get_Game().top(), title) << "key " << int(key);
    }
}

TEST_F(Title_Test, ThanksStayAgainstTheRightEdgeInAnyAspect) {
    const Point2i windows[] = {{1280, 720}, {600, 900}};
    for (const Point2i& window : windows) {
        open(window);
        game_finished = true;
        frame_after(6);
        const float f = Varno::get_Fonts()["multitude_native"].get_text_height();
        const float pixels_per_unit = float(window.y) / title_credits_height;
        EXPECT_NEAR(text_right_edge("Special Thanks to:"), float(window.x) - f * pixels_per_unit, 1.0f)
            << window.x << "x" << window.y;
        EXPECT_NE(fade_quad(), nullptr) << window.x << "x" << window.y;
    }
    EXPECT_LT(title_credits_width({600, 900}), 600.0f);
}

TEST(Bootstrap, FirstStateIsTheTitleInThePelmoraWindow) {
    Headless::enable();
    Headless::reset();
    Bootstrap::start_up();
    ASSERT_NE(Varno::g_gzi, nullptr);
    const int speed = Varno::get_Game().gamepad_pointer_speed;
    std::unique_ptr<Varno::Gamestate_Base> first((*Varno::g_gzi)());
    EXPECT_NE(dynamic_cast<My_Title_State*>(first.get()), nullptr);
    EXPECT_EQ(Varno::Window::get_title(), "Pelmora");
    EXPECT_TRUE(Varno::get_Game().gamepad_pointer);
    EXPECT_EQ(Varno::get_Game().gamepad_pointer_speed, speed * 4 / 3);
}

TEST(Bootstrap, StartUpRegistersEveryModeWithAOneLineDescription) {
    Varno::clear_command_line_modes();
    Bootstrap::start_up();
    std::vector<Varno::String> flags;
    for (const auto& mode : Varno::command_line_modes()) {
        flags.push_back(mode.flag);
        EXPECT_TRUE(mode.run) << mode.flag;
        EXPECT_FALSE(mode.description.empty()) << mode.flag;
        EXPECT_EQ(mode.description.find('\n'), Varno::String::npos) << mode.flag;
    }
    EXPECT_EQ(flags, (std::vector<Varno::String>{"--widgets-selftest", "--simulate", "--check-rooms", "--record"}));
    // Once is enough: a second call leaves the same list.
    Bootstrap::start_up();
    EXPECT_EQ(Varno::command_line_modes().size(), flags.size());
}

}  // namespace
