// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/self_test.h"
#include "engine/core/identity.h"

#include <iostream>

#include "engine/core/game.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

namespace Varno {
namespace {

// A few frames let a compositor or window manager settle first.
constexpr int self_test_frames = 3;

// Written as numbers, so these colours do not depend on assets/colors.txt.
const Color self_test_background(1, 0.1f, 0.2f, 0.4f);
const Color self_test_text_color(1, 1, 1, 0);

// Draws the picture each frame and, on the third, saves it and pops the state. The equality test
// lets that happen once, even if render were called again.
class Self_Test_State : public Gamestate_Base {
public:
    explicit Self_Test_State(String out_) : out(std::move(out_)) {}
    void render() override {
        draw_engine_self_test();
        if (++frames == self_test_frames) {
            saved = save_screenshot(out);
            get_Game().pop_state();
        }
    }
    bool saved = false;

private:
    String out;
    int frames = 0;
};

class Demo_State : public Gamestate_Base {
public:
    void on_key(const SDL_KeyboardEvent& event) override {
        if (event.type == SDL_KEYDOWN && event.keysym.sym == SDLK_ESCAPE) get_Game().pop_state();
    }
    void render() override {
        draw_engine_self_test();
        get_Fonts()["demo"].render_text("Engine demo: no game is linked in. Escape quits.\nF12 saves a screenshot.",
                                        Point2f(32, 320), Color());
    }
};

}  // namespace

void draw_engine_self_test(const Self_Test_Layout& layout) {
    Video& video = get_Video();
    video.set_2d();
    video.set_clear_color(self_test_background);
    // Clearing comes before both draws, which it would otherwise wipe out.
    video.clear();
    render_image(self_test_texture, layout.quad_upper_left, layout.quad_lower_right, false, Color());
    get_Fonts()["engine_selftest_font"].render_text(self_test_text(), layout.text_position, self_test_text_color, 0);
}

int run_engine_self_test(const String& out_png) {
    get_Window().set_title(game_identity().name + " engine self-test");
    // This shared pointer keeps the state alive after it has been popped, so `saved` can still be
    // read once run() returns.
    auto state = std::make_shared<Self_Test_State>(out_png);
    get_Game().push_state(state);
    get_Game().run();
    // `saved` starts false, so a loop that ended before the third frame counts as a failure too.
    if (!state->saved) {
        std::cerr << game_identity().name << ": the self-test could not save " << out_png << std::endl;
        return 1;
    }
    return 0;
}

String self_test_text() { return game_identity().name; }

// Sets the title at once, so the window must be available by now. The state is returned, not
// pushed; that is left to the caller.
Gamestate make_engine_demo_state() {
    get_Window().set_title(game_identity().name);
    return std::make_shared<Demo_State>();
}

}  // namespace Varno
