// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/sub_screen.h"

#include "engine/core/game.h"
#include "engine/platform/window.h"
#include "engine/video/renderables.h"
#include "engine/video/video.h"

namespace Varno {
namespace {

// Draws a screen over the state it was opened on, and closes it again on Escape or a pad button.
// Each frame goes in layers: the backdrop of the state below, a dark see-through quad over the
// whole window, then the widgets. Stacked screens hand the backdrop call downwards, so their own
// widgets stay out of it.
const Color dim_color(0.6f, 0, 0, 0);
constexpr Uint8 pad_back_button = 1;

// Darkens the whole window over whatever was drawn.
void dim_window() {
    Video& video = get_Video();
    video.set_2d();
    video.unapply_texture();
    const Point2f size(float(Window::g_screen_size.x), float(Window::g_screen_size.y));
    Quadrilateral<Vertex2f_Color>(Vertex2f_Color(Point2f(0, 0), dim_color),
                                  Vertex2f_Color(Point2f(0, size.y), dim_color), Vertex2f_Color(size, dim_color),
                                  Vertex2f_Color(Point2f(size.x, 0), dim_color))
        .render();
}

void render_backdrop_of(const std::weak_ptr<Gamestate_Base>& under, const Gamestate_Base* self) {
    // The lock keeps the state alive during the call. If it is gone nothing is drawn, and a screen
    // that finds itself here stops instead of calling its own backdrop forever.
    const Gamestate below = under.lock();
    if (below && below.get() != self) below->render_backdrop();
}

}  // namespace

Widget_Renderer_Tricolor sub_screen_button_look() {
    return Widget_Renderer_Tricolor(Color(0.5f, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1),
                                    Color(1, 1, 1, 1), Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1));
}

Sub_Screen::Sub_Screen(const Rect2f& virtual_window, bool keep_aspect)
    : Widget_Gamestate(virtual_window, keep_aspect), under(get_Game().top()) {}

void Sub_Screen::render_backdrop() { render_backdrop_of(under, this); }

void Sub_Screen::render() {
    render_backdrop_of(under, this);
    Video& video = get_Video();
    video.set_color(Color());
    video.unapply_texture();
    dim_window();
    Widget_Gamestate::render();
}

void Sub_Screen::close() {
    Game& game = get_Game();
    // With another state above, popping would take that one off instead, so the call does nothing.
    if (game.top().get() == this) game.pop_state();
}

bool Sub_Screen::closes_on(Uint8 pad_button) const { return pad_button == pad_back_button; }

void Sub_Screen::on_key(const SDL_KeyboardEvent& event) {
    if (event.keysym.sym == SDLK_ESCAPE) {
        if (event.type == SDL_KEYDOWN) {
            play_menu_sound(Menu_Sound::back);
            close();
        }
        // The release of Escape ends here too, so the widgets get neither half of the key.
        return;
    }
    Widget_Gamestate::on_key(event);
}

void Sub_Screen::on_joy_button(const SDL_JoyButtonEvent& event) {
    if (event.type == SDL_JOYBUTTONDOWN && closes_on(event.button)) {
        play_menu_sound(Menu_Sound::back);
        close();
        return;
    }
    Widget_Gamestate::on_joy_button(event);
}

}  // namespace Varno
