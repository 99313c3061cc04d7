// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/text_button.h"

#include "engine/core/resources.h"

namespace Varno {

namespace {
// Space kept free on each side of a label.
constexpr float label_margin = 8;
// Buttons with no renderer of their own still show their state.
const Widget_Renderer_Tricolor& default_button_look() {
    // Built on the first call and kept until the program ends, so the pointer each button borrows
    // stays valid. Colours go in as fill and border, for normal, hovered and pressed.
    static const Widget_Renderer_Tricolor look(Color(0.6f, 0.1f, 0.1f, 0.15f), Color(0.8f, 1, 1, 1),
                                               Color(0.8f, 0.2f, 0.2f, 0.3f), Color(1, 1, 1, 1), Color(1, 0, 0.5f, 0),
                                               Color(1, 1, 1, 1));
    return look;
}
}  // namespace

Text_Button::Text_Button(const Point2f& upper_left, const Point2f& lower_right, const String& font_name_,
                         const String& text_)
    : Widget(upper_left, lower_right), font_name(font_name_), text(text_) {
    lend_Renderer(&default_button_look());
}

Text_Button::Text_Button(const Point2f& upper_left, const Point2f& lower_right, const String& font_name_, Label label_)
    : Text_Button(upper_left, lower_right, font_name_, String()) {
    set_label(label_);
}

void Text_Button::on_mouse_button(const Point2f& p, Uint8 button, bool down) {
    Widget::on_mouse_button(p, button, down);
    if (button != SDL_BUTTON_LEFT) return;
    if (down) {
        set_pressed(contains(p));
        return;
    }
    // A click is a press and a release both inside.
    const bool click = is_pressed() && contains(p);
    set_pressed(false);
    // The pressed state is cleared before this, and on_accept comes last, since it may close the
    // screen this button is on.
    if (click) {
        play_menu_sound(Menu_Sound::select);
        on_accept();
    }
}

void Text_Button::render_content() {
    const String& text = get_text();
    if (text.empty()) return;
    const Font& font = get_Fonts()[font_name];
    const Point2f ul = get_upper_left(), lr = get_lower_right();
    const Color color = get_Renderer() ? get_Renderer()->text_color(get_look()) : Color();
    // A label wider than the button is drawn smaller until it fits.
    const float room = (lr.x - ul.x) - 2 * label_margin;
    // A 348-wide label on a button 190 wide has 174 of room, so it is drawn at scale 0.5. With no
    // room at all the scale stays 1, which keeps it from reaching zero or turning negative.
    const float width = font.get_text_width(text);
    const float scale = width > room && room > 0 ? room / width : 1.0f;
    // Scaled before centring: a 40-high line between 250 and 310 starts at 260, with 10 left on
    // either side.
    const float height = font.get_text_height() * scale;
    const Point3f at((ul.x + lr.x) / 2, (ul.y + lr.y - height) / 2, 0);
    font.render_text(text, at, Vector3f(scale, 0, 0), Vector3f(0, scale, 0), color, 1);
}

void Step_Button::on_mouse_button(const Point2f& p, Uint8 button, bool down) {
    // The half is fixed at the press: on a button from 200 to 390 the middle is 295, so x 294
    // gives -1 and 295 gives +1, wherever inside the button the release lands.
    if (down && button == SDL_BUTTON_LEFT && contains(p))
        click_step = p.x < (get_upper_left().x + get_lower_right().x) / 2 ? -1 : 1;
    const bool was_pressed = is_pressed();
    // Calls Widget's handler, not Text_Button's, so a click ends in adjust, with no on_accept and
    // no select sound.
    Widget::on_mouse_button(p, button, down);
    if (button != SDL_BUTTON_LEFT) return;
    if (down) {
        set_pressed(contains(p));
        return;
    }
    set_pressed(false);
    if (was_pressed && contains(p)) adjust(click_step);
}

}  // namespace Varno
