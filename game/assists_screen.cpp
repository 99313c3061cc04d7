// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assists_screen.h"

#include "engine/core/i18n.h"
#include <algorithm>

#include "engine/core/game.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/core/settings.h"
#include "engine/platform/window.h"

using Varno::Color;
using Varno::Point2f;
using Varno::String;

namespace {

// Lets the player change the assists and the focus pause from a column of buttons. Each
// Choice_Button knows its screen and its item number and turns clicks and steps into calls on the
// screen's public methods. Those change the value, store it and call changed to rewrite the
// labels. The assists are held in the screen's own copy, loaded when it is built, while the focus
// choice is read from the window.
constexpr const char* heading_font = "system_36_800x600";
constexpr const char* note_font = "multitude_native";
constexpr float column_left = 110, column_right = 690;
// Row 2 runs from 100 + 2 * 58 = 216 to 264, which leaves a gap of 10 before row 3.
constexpr float first_row = 100, row_pitch = 58, row_height = 48;

// The first four values are also the numbers that choice_text takes from outside, so their order
// must stay.
enum Item { speed_item, harmless_item, preview_item, focus_item, back_item };

Point2f row_ul(int row) { return Point2f(column_left, first_row + row_pitch * float(row)); }
Point2f row_lr(int row) { return Point2f(column_right, first_row + row_pitch * float(row) + row_height); }

// N_ only marks the text for the translation catalog; the constant itself stays untranslated.
const char* const explanation =
    N_("A slower game gives more time for every jump.\n"
       "Harmless spikes and foes put you back where you last stood,\n"
       "and no death is counted. The ending names the assists you used.");

}  // namespace

// The label starts empty and is filled in by the screen's constructor. The button keeps a
// reference to the screen that contains it, so a copied screen would have buttons still acting on
// the first one.
Assists_Screen::Choice_Button::Choice_Button(const Point2f& ul, const Point2f& lr, Assists_Screen& screen_, int which_)
    : Step_Button(ul, lr, heading_font, ""), screen(screen_), which(which_) {}

void Assists_Screen::Choice_Button::on_accept() {
    switch (which) {
    // Accepting can only step one way, so it wraps: repeated presses go down to the slowest speed
    // and then start again at 100.
    case speed_item: screen.step_speed(-1, true); break;
    case harmless_item: screen.toggle_harmless(); break;
    case preview_item: screen.toggle_preview(); break;
    case focus_item: screen.toggle_pause_on_focus_loss(); break;
    default: screen.close();
    }
}

bool Assists_Screen::Choice_Button::adjust(int step) {
    // False reports that the step was not used; only the speed has values to step through.
    if (which != speed_item) return false;
    screen.step_speed(step, false);
    return true;
}

void Assists_Screen::Choice_Button::on_mouse_button(const Point2f& p, Uint8 button, bool down) {
    // As on a volume, the left half slows and the right half speeds up;
    // the other choices are plain buttons.
    if (which == speed_item)
        Step_Button::on_mouse_button(p, button, down);
    else
        Text_Button::on_mouse_button(p, button, down);
}

// The buttons receive *this before the screen is fully built, which works because their
// constructor only stores the reference. button_look is declared after them and so does not exist
// yet when they are made; it is handed over in the body instead.
Assists_Screen::Assists_Screen()
    : assists(load_assists()),
      heading(Point2f(0, 20), Point2f(800, 85), heading_font, Varno::Label{N_("Assists")}, Color(), false, 1),
      speed_button(row_ul(0), row_lr(0), *this, speed_item),
      harmless_button(row_ul(1), row_lr(1), *this, harmless_item),
      preview_button(row_ul(2), row_lr(2), *this, preview_item),
      focus_button(row_ul(3), row_lr(3), *this, focus_item),
      note(Point2f(40, first_row + row_pitch * 4), Point2f(760, 520), note_font, Varno::Label{explanation},
           Color(0.8f, 1, 1, 1), false, 1),
      back_button(Point2f(300, 530), Point2f(500, 578), *this, back_item),
      button_look(Varno::sub_screen_button_look()) {
    heading.set_vertical_justification(1);
    note.set_vertical_justification(1);
    m_widgets.lend_Widget(heading);
    for (Choice_Button* b : {&speed_button, &harmless_button, &preview_button, &focus_button, &back_button}) {
        b->lend_Renderer(&button_look);
        m_widgets.lend_Widget(*b);
    }
    m_widgets.lend_Widget(note);
    // Back's label never changes, so it is set once here and left out of changed().
    back_button.set_label(Varno::Label{N_("Back")});
    back_button.set_chosen(true);
    changed();
}

// The text is translated when asked for, from the values of that moment, so a button shows a new
// value only after changed() has run.
String Assists_Screen::choice_text(int which) const {
    switch (which) {
    case speed_item: return Varno::format_number(_("Game speed %d %%"), assists.game_speed);
    case harmless_item: return assists.harmless ? _("Spikes and foes: push back") : _("Spikes and foes: deadly");
    case preview_item:
        return assists.preview_all_jumps ? _("Flight shown: every jump") : _("Flight shown: aimed jumps");
    case focus_item:
        return Varno::get_Window().get_pause_on_focus_loss() ? _("Pause when the window is left: on")
                                                             : _("Pause when the window is left: off");
    default: return _("Back");
    }
}

void Assists_Screen::changed() {
    speed_button.set_text(choice_text(speed_item));
    harmless_button.set_text(choice_text(harmless_item));
    preview_button.set_text(choice_text(preview_item));
    focus_button.set_text(choice_text(focus_item));
}

void Assists_Screen::step_speed(int step, bool wrap) {
    // From 50, a step of -1 gives 40: with wrap that becomes 100, without it the clamp returns 50.
    // From 100, a step of +1 gives 110 and is clamped back to 100.
    int next = assists.game_speed + step * Assists::speed_step;
    if (wrap && next < Assists::slowest_speed) next = Assists::normal_speed;
    assists.game_speed = std::clamp(next, Assists::slowest_speed, Assists::normal_speed);
    save_assists(assists);
    changed();
}

void Assists_Screen::toggle_harmless() {
    assists.harmless = !assists.harmless;
    save_assists(assists);
    changed();
}

void Assists_Screen::toggle_preview() {
    assists.preview_all_jumps = !assists.preview_all_jumps;
    save_assists(assists);
    changed();
}

void Assists_Screen::toggle_pause_on_focus_loss() {
    Varno::Window& window = Varno::get_Window();
    // The window takes the new value first and is then read back, so the stored setting matches
    // what the window holds. Loading the settings afresh keeps the assists that the other buttons
    // have already saved.
    window.set_pause_on_focus_loss(!window.get_pause_on_focus_loss());
    Varno::Settings s = Varno::load_settings();
    s.pause_on_focus_loss = window.get_pause_on_focus_loss();
    Varno::save_settings(s);
    changed();
}

void register_assists_screen() {
    // A new screen is built on each call, so it starts from the settings as stored then and not
    // from an earlier screen's copy.
    Varno::set_assists_screen([] { return std::make_shared<Assists_Screen>(); });
}
