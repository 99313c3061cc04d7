// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/controls_screen.h"

#include "engine/core/i18n.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/input.h"
#include "engine/platform/joysticks.h"
#include "engine/platform/window.h"
#include "game/actions.h"
#include "game/play_state.h"

using Varno::Color;
using Varno::Point2f;
using Varno::String;

namespace {

// Shows each control as a label with a key cell and a pad cell, and edits the screen's own copy of
// the controls. Accepting a cell starts a wait, and the next key or pad press is then taken by the
// input handlers as the answer instead of moving about the screen. Whatever alters the controls
// goes through changed(), which stores them, applies them and redraws. refresh() rebuilds the
// texts from the controls and the wait, so both must be up to date before it runs.
constexpr const char* heading_font = "system_36_800x600";
constexpr const char* row_font = "multitude_native";
constexpr float label_left = 90, label_right = 330;
constexpr float key_left = 340, key_right = 540, pad_left = 550, pad_right = 710;
// The rows have to end above the dead zone button at 452. Row 16 ends at 78 + 22 * 16 + 21 = 451,
// so 17 rows fit and an eighteenth would run under that button.
constexpr float first_row = 78, row_pitch = 22, row_height = 21;
constexpr int dead_zone_step = 5, max_dead_zone_percent = 50;
constexpr int rumble_step = 10;

// Negative, so that one int can hold either an item or a row index, which starts at 0.
enum Item { dead_zone_item = -1, rumble_item = -2, defaults_item = -3, back_item = -4 };

const Color warning_color(1, 1, 0.55f, 0.35f);

float row_top(std::size_t row) { return first_row + row_pitch * float(row); }

// Rounded, not cut: a fraction such as 0.15 is not exact in a float, and cutting could show a
// percent too little.
int dead_zone_percent(float dead_zone) { return int(std::lround(dead_zone * 100)); }

}  // namespace

Controls_Screen::Cell_Button::Cell_Button(const Point2f& ul, const Point2f& lr, Controls_Screen& screen_, int which_,
                                          bool pad_)
    : Text_Button(ul, lr, row_font, ""), screen(screen_), which(which_), pad(pad_) {}

// Accepting a value button steps it up, and the step functions wrap at the top, so one button
// alone reaches the whole range. What is not a named item is a row index, so the cast meets no
// negative number.
void Controls_Screen::Cell_Button::on_accept() {
    switch (which) {
    case dead_zone_item: screen.step_dead_zone(+1); break;
    case rumble_item: screen.step_rumble(+1); break;
    case defaults_item: screen.restore_defaults(); break;
    case back_item: screen.close(); break;
    default: screen.start_waiting(std::size_t(which), pad);
    }
}

// Takes steps in both directions for the two value buttons. A row's cell, Defaults and Back change
// nothing and report false.
bool Controls_Screen::Cell_Button::adjust(int step) {
    if (which == dead_zone_item)
        screen.step_dead_zone(step);
    else if (which == rumble_item)
        screen.step_rumble(step);
    else
        return false;
    return true;
}

Controls_Screen::Controls_Screen()
    : controls(load_controls()),
      heading(Point2f(0, 8), Point2f(800, 52), heading_font, Varno::Label{N_("Controls")}, Color(), false, 1),
      key_head(Point2f(key_left, 54), Point2f(key_right, 76), row_font, Varno::Label{N_("Key")}, Color(0.7f, 1, 1, 1),
               false, 1),
      pad_head(Point2f(pad_left, 54), Point2f(pad_right, 76), row_font, Varno::Label{N_("Pad")}, Color(0.7f, 1, 1, 1),
               false, 1),
      dead_zone_button(Point2f(label_left, 452), Point2f(395, 480), *this, dead_zone_item, false),
      rumble_button(Point2f(405, 452), Point2f(pad_right, 480), *this, rumble_item, false),
      notice(Point2f(0, 486), Point2f(800, 530), row_font, "", Color(), false, 1),
      defaults_button(Point2f(200, 538), Point2f(390, 580), *this, defaults_item, false),
      back_button(Point2f(410, 538), Point2f(600, 580), *this, back_item, false),
      button_look(Varno::sub_screen_button_look()) {
    heading.set_vertical_justification(1);
    notice.set_vertical_justification(1);
    // Up and down keep to the key or the pad column.
    m_widgets.set_column_moves(true);
    m_widgets.lend_Widget(heading);
    m_widgets.lend_Widget(key_head);
    m_widgets.lend_Widget(pad_head);
    // Labels and cells are held by pointer because the widget list is lent references to them: the
    // vectors may move their pointers as they grow, but the widgets stay where they are.
    for (std::size_t i = 0; i < controls.rows.size(); ++i) {
        const float top = row_top(i);
        labels.push_back(std::make_unique<Varno::Text_Box>(Point2f(label_left, top),
                                                           Point2f(label_right, top + row_height), row_font,
                                                           _(controls.rows[i].label), Color(), false, 0));
        m_widgets.lend_Widget(*labels.back());
        // Key first, then pad: refresh() finds the cells of row i at 2 * i and 2 * i + 1, so row 3
        // has cells 6 and 7.
        for (const bool pad : {false, true}) {
            cells.push_back(std::make_unique<Cell_Button>(Point2f(pad ? pad_left : key_left, top),
                                                          Point2f(pad ? pad_right : key_right, top + row_height), *this,
                                                          int(i), pad));
            cells.back()->lend_Renderer(&button_look);
            m_widgets.lend_Widget(*cells.back());
        }
    }
    for (Cell_Button* b : {&dead_zone_button, &rumble_button, &defaults_button, &back_button}) {
        b->lend_Renderer(&button_look);
        m_widgets.lend_Widget(*b);
    }
    m_widgets.lend_Widget(notice);
    defaults_button.set_label(Varno::Label{N_("Defaults")});
    back_button.set_label(Varno::Label{N_("Back")});
    // With Back chosen at first, an accept pressed straight away closes the screen and touches no
    // binding.
    back_button.set_chosen(true);
    refresh();
}

String Controls_Screen::cell_text(std::size_t row, bool pad) const {
    if (row >= controls.rows.size()) return {};
    if (waiting && waiting->row == row && waiting->pad == pad) return pad ? _("press a button") : _("press a key");
    const Control& c = controls.rows[row];
    return pad ? buttons_label(c, pad_kind()) : keys_label(c.keys);
}

Varno::Pad_Kind Controls_Screen::pad_kind() {
    const Varno::Input_Device& last = Varno::last_input_device();
    return last.pad ? last.pad_kind : Varno::get_Joysticks().active_kind();
}

void Controls_Screen::perform_logic() {
    // A pad picked up, or another plugged in, while the screen is open.
    if (pad_kind() != shown_kind) refresh();
    Widget_Gamestate::perform_logic();
}

// Leaves the notice alone, so a caller may set its message before or after.
void Controls_Screen::refresh() {
    shown_kind = pad_kind();
    for (std::size_t i = 0; i < controls.rows.size(); ++i) {
        cells[2 * i]->set_text(cell_text(i, false));
        cells[2 * i + 1]->set_text(cell_text(i, true));
        // A row that shares an input it may not share is marked.
        const bool clash = !conflicting_rows(controls, i).empty();
        // TRANSLATORS: after an action whose key or button another action has too.
        labels[i]->set_text(clash ? Varno::format_text(_("%s  (clash)"), _(controls.rows[i].label))
                                  : _(controls.rows[i].label));
        // Set in both cases, so the warning colour goes away once a later change ends the clash.
        labels[i]->set_color(clash ? warning_color : Color());
    }
    dead_zone_button.set_text(Varno::format_number(_("Stick dead zone %d %%"), dead_zone_percent(controls.dead_zone)));
    const int rumble = int(std::lround(controls.rumble * 100));
    rumble_button.set_text(rumble == 0 ? _("Rumble off") : Varno::format_number(_("Rumble %d %%"), rumble));
}

// Expects the new values in controls already, and the wait ended, or the cell would go on asking
// for an input. An empty message clears the notice of an earlier change.
void Controls_Screen::changed(const String& message) {
    notice.set_text(message);
    save_controls(controls);
    apply_controls(controls);
    refresh();
}

void Controls_Screen::start_waiting(std::size_t row, bool pad) {
    if (row >= controls.rows.size()) return;
    // Turned down before the wait is set, so the next press still works the screen as usual.
    if (pad && controls.rows[row].stick) {
        notice.set_text(controls.rows[row].action == Action::aim ? _("Aiming is on the right stick")
                                                                 : _("Walking and climbing are on the left stick"));
        return;
    }
    // From here the next key or pad button is the answer; the refresh at the end makes the cell
    // ask for it.
    waiting = Waiting{row, pad};
    const String label = _(controls.rows[row].label);
    if (!pad)
        notice.set_text(Varno::format_text(_("Press the key for %s (Escape gives up)"), label));
    else if (const int give_up = pad_give_up_button(row); give_up >= 0)
        // TRANSLATORS: the second is the pad button bound to Pause: "Menu", "Options", "+".
        notice.set_text(Varno::format_text(_("Press the pad button for %1$s (%2$s gives up)"),
                                           {label, button_label(give_up, pad_kind())}));
    else
        notice.set_text(Varno::format_text(_("Press the pad button for %s"), label));
    refresh();
}

int Controls_Screen::pad_give_up_button(std::size_t row) const {
    // The pad's pause button, as Escape on the keyboard; but on Pause's own
    // row it is what may be bound.
    const Control* pause = controls.find(Action::pause);
    // The row must exist, as it is not checked here. With -1 no button gives up, since the pad's
    // button numbers start at 0. If Pause has several buttons, the first one gives up and the
    // others are passed on to be bound.
    if (!pause || pause->buttons.empty() || controls.rows[row].action == Action::pause) return -1;
    return pause->buttons.front();
}

void Controls_Screen::restore_defaults() {
    // Ended before the redraw, so that no cell is left asking for an input.
    waiting.reset();
    controls = default_controls();
    changed(_("The first bindings are back"));
}

void Controls_Screen::step_dead_zone(int step) {
    const int now = dead_zone_percent(controls.dead_zone);
    // Up from 20 gives 25. Up from 50 starts again at 0, while down from 0 is held at 0 by the
    // clamp. A stored 48 steps to 53, is held at 50, and wraps at the next step up.
    int next = now + step * dead_zone_step;
    if (step > 0 && now >= max_dead_zone_percent) next = 0;
    next = std::clamp(next, 0, max_dead_zone_percent);
    controls.dead_zone = float(next) / 100;
    changed("");
}

void Controls_Screen::step_rumble(int step) {
    const int now = int(std::lround(controls.rumble * 100));
    int next = now + step * rumble_step;
    // The same wrap as the dead zone: 90 goes to 100, then to 0, which the button shows as off.
    if (step > 0 && now >= 100) next = 0;
    controls.rumble = float(std::clamp(next, 0, 100)) / 100;
    changed("");
}

void Controls_Screen::on_key(const SDL_KeyboardEvent& event) {
    if (waiting) {
        // The release of the key that chose the cell can arrive during the wait. It must neither
        // count as the answer nor reach the screen.
        if (event.type != SDL_KEYDOWN) return;
        // Copied, because the wait is reset before the row is used, and it is reset first so that
        // the redraw shows the binding again.
        const Waiting w = *waiting;
        const bool give_up = event.keysym.sym == SDLK_ESCAPE && (w.pad || controls.rows[w.row].action != Action::pause);
        waiting.reset();
        // On a pad cell any key gives up, as a key cannot be bound there.
        if (give_up || w.pad) {
            notice.set_text(_("Nothing changed"));
            refresh();
            return;
        }
        const Rebind_Result r = rebind_key(controls, w.row, event.keysym.sym);
        if (r.changed) {
            changed(r.notice);
        } else {
            // A refusal brings its reason along; without one the plain text is shown, and nothing
            // is stored.
            notice.set_text(r.notice.empty() ? _("Nothing changed") : r.notice);
            refresh();
        }
        return;
    }
    Sub_Screen::on_key(event);
}

void Controls_Screen::on_joy_button(const SDL_JoyButtonEvent& event) {
    if (waiting) {
        if (event.type != SDL_JOYBUTTONDOWN) return;
        const Waiting w = *waiting;
        waiting.reset();
        // The mirror of on_key(): a pad button pressed for a key cell gives up, and so does the
        // pad's own give-up button.
        if (!w.pad || event.button == pad_give_up_button(w.row)) {
            notice.set_text(_("Nothing changed"));
            refresh();
            return;
        }
        const Rebind_Result r = rebind_button(controls, w.row, event.button, pad_kind());
        if (r.changed)
            changed(r.notice);
        else {
            notice.set_text(r.notice.empty() ? _("Nothing changed") : r.notice);
            refresh();
        }
        return;
    }
    Sub_Screen::on_joy_button(event);
}

void Controls_Screen::on_mouse_button(const SDL_MouseButtonEvent& event) {
    // A click while waiting gives up first, then acts as a click.
    if (waiting && event.type == SDL_MOUSEBUTTONDOWN) {
        waiting.reset();
        notice.set_text(_("Nothing changed"));
        refresh();
    }
    Widget_Gamestate::on_mouse_button(event);
}

void register_controls_screen() {
    // A new screen for each call, whose constructor reads the settings again, so no wait or notice
    // is left from an earlier visit.
    Varno::set_controls_screen([] { return std::make_shared<Controls_Screen>(); });
}
