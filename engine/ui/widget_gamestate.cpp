// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/widget_gamestate.h"
#include "engine/core/identity.h"

#include "engine/core/game.h"
#include "engine/ui/text_button.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

namespace Varno {
namespace {

// Stick deflection (raw units) that moves the choice, and the rest band that
// lets it move again.
constexpr int stick_step_threshold = 16000;
// Between 8000 and 16000 the held step stays as it is, so a stick trembling around one threshold
// does not step again and again.
constexpr int stick_rest_threshold = 8000;
constexpr Uint8 pad_accept_button = 0;
constexpr Uint8 choice_axis = 1;
constexpr Uint8 side_axis = 0;

}  // namespace

Widget_Gamestate::Widget_Gamestate(const Rect2f& virtual_window_, bool keep_aspect_)
    : virtual_window(virtual_window_), keep_aspect(keep_aspect_) {}

// The view is rebuilt from the present window size on every call, so a resize needs no update
// here. It must use the same virtual window and aspect flag as render, or clicks would miss what
// is drawn.
Point2f Widget_Gamestate::to_virtual(const Point2i& pixel) const {
    const Point2i size = Window::g_screen_size;
    const View_2D view = View_2D::make(virtual_window, {{0, 0}, {float(size.x), float(size.y)}}, keep_aspect);
    return view.from_pixels(Point2f(float(pixel.x), float(pixel.y)));
}

Point2i Widget_Gamestate::to_window(const Point2f& point) const {
    const Point2i size = Window::g_screen_size;
    const View_2D view = View_2D::make(virtual_window, {{0, 0}, {float(size.x), float(size.y)}}, keep_aspect);
    const Point2f pixel = view.to_pixels(point);
    return Point2i(int(pixel.x), int(pixel.y));
}

void Widget_Gamestate::perform_logic() { m_widgets.perform_logic(); }

void Widget_Gamestate::render() {
    // Set before the widgets draw, since their rectangles are in virtual-window units.
    get_Video().set_2d(virtual_window, keep_aspect);
    m_widgets.render();
}

void Widget_Gamestate::on_push() {}

void Widget_Gamestate::on_uncover() {}

void Widget_Gamestate::on_text(const SDL_TextInputEvent& event) { m_widgets.on_text(event.text); }

void Widget_Gamestate::on_pop() {}

void Widget_Gamestate::on_key(const SDL_KeyboardEvent& event) { m_widgets.on_key(event); }

void Widget_Gamestate::on_mouse_motion(const SDL_MouseMotionEvent& event) {
    m_widgets.on_mouse_motion(to_virtual(Point2i(event.x, event.y)));
}

void Widget_Gamestate::on_mouse_button(const SDL_MouseButtonEvent& event) {
    // SDL uses one event struct for press and release; the type tells them apart.
    m_widgets.on_mouse_button(to_virtual(Point2i(event.x, event.y)), event.button, event.type == SDL_MOUSEBUTTONDOWN);
}

void Widget_Gamestate::on_joy_axis(const SDL_JoyAxisEvent& event) {
    if (event.axis != choice_axis && event.axis != side_axis) return;
    // Pushed sideways the stick does what the d-pad's sides do.
    int& held = event.axis == choice_axis ? stick_step : stick_side;
    if (event.value > stick_step_threshold || event.value < -stick_step_threshold) {
        const int step = event.value > 0 ? 1 : -1;
        // Only a new direction steps: 20000 then 25000 moves once, while a jump from 20000 to
        // -20000 moves again without passing through rest.
        if (step != held) {
            if (event.axis == choice_axis)
                m_widgets.choose_up_down(step);
            else if (!m_widgets.adjust_chosen(step))
                m_widgets.choose_step(step);
        }
        held = step;
    } else if (event.value < stick_rest_threshold && event.value > -stick_rest_threshold) {
        held = 0;
    }
}

void Widget_Gamestate::on_joy_hat(const SDL_JoyHatEvent& event) {
    // A side press first tries to change the chosen widget's value; if the widget takes none, the
    // code below moves the choice instead. Sides are tested before up and down, so a left-up
    // diagonal counts as left.
    if ((event.value & SDL_HAT_LEFT) && m_widgets.adjust_chosen(-1)) return;
    if ((event.value & SDL_HAT_RIGHT) && m_widgets.adjust_chosen(+1)) return;
    if (event.value & SDL_HAT_LEFT)
        m_widgets.choose_step(-1);
    else if (event.value & SDL_HAT_RIGHT)
        m_widgets.choose_step(+1);
    else if (event.value & SDL_HAT_UP)
        m_widgets.choose_up_down(-1);
    else if (event.value & SDL_HAT_DOWN)
        m_widgets.choose_up_down(+1);
}

void Widget_Gamestate::on_joy_button(const SDL_JoyButtonEvent& event) {
    if (event.type == SDL_JOYBUTTONDOWN && event.button == pad_accept_button) m_widgets.accept_chosen();
}

// "--widgets-selftest": one button in a real window; exits 0 once it is
// clicked, 1 when the window closes or time runs out first. The window test
// drives it with a real pointer.
namespace {

constexpr Uint32 selftest_timeout_ms = 60000;

class Selftest_Button : public Text_Button {
public:
    // Keeps a reference to the caller's flag, so the flag must still exist whenever the button is
    // clicked.
    Selftest_Button(bool& clicked_)
        : Text_Button(Point2f(300, 250), Point2f(500, 350), "system_36_800x600", "Click"), clicked(clicked_) {}
    void on_accept() override {
        clicked = true;
        get_Game().quit();
    }

private:
    bool& clicked;
};

class Selftest_State : public Widget_Gamestate {
public:
    explicit Selftest_State(bool& clicked) : button(clicked) {
        // The set keeps only the button's address. The button is destroyed before the base class's
        // set, and its destructor takes it out of there.
        m_widgets.lend_Widget(button);
        started = SDL_GetTicks();
    }
    void perform_logic() override {
        Widget_Gamestate::perform_logic();
        // Unsigned subtraction gives the right elapsed time even if the tick counter wraps past
        // its 32-bit limit.
        if (SDL_GetTicks() - started > selftest_timeout_ms) get_Game().quit();
    }

private:
    Selftest_Button button;
    Uint32 started = 0;
};

}  // namespace

// Returns 2 when SDL or the window cannot be set up, so a failed start is told apart from 1, a
// button that was not clicked.
int widgets_selftest(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 2;
    if (!get_Window().set_video_mode(800, 600, false)) {
        SDL_Quit();
        return 2;
    }
    get_Window().set_title(game_identity().name + " widgets self-test");
    // Lives here rather than in the state, so the result can be read after run returns whatever
    // became of the state.
    bool clicked = false;
    get_Game().push_state(std::make_shared<Selftest_State>(clicked));
    get_Game().run();
    SDL_Quit();
    return clicked ? 0 : 1;
}

}  // namespace Varno
