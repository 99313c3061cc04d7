// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/popup_menu_state.h"

#include <algorithm>

#include "engine/core/game.h"
#include "engine/core/i18n.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/audio/sound.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

namespace Varno {
namespace {

constexpr const char* menu_font = "system_36_800x600";
constexpr float menu_left = 250, menu_right = 550;
// The pitch leaves 8 between rows. The sixth row ends at 140 + 5 * 56 + 48 = 468, clear of the
// note at 482.
constexpr float menu_button_height = 48, menu_button_pitch = 56;
constexpr float menu_first_button = 140;
// The note under the last row of buttons.
constexpr float note_top = 482, note_bottom = 566;
constexpr const char* note_font = "multitude_native";
const Color note_color(1, 0.86f, 0.92f, 1.0f);
constexpr int volume_step = 10;
constexpr Uint8 pad_start_button = 7;

Point2f button_ul(int row) { return Point2f(menu_left, menu_first_button + menu_button_pitch * float(row)); }
Point2f button_lr(int row) {
    return Point2f(menu_right, menu_first_button + menu_button_pitch * float(row) + menu_button_height);
}

// Starts from the saved settings and changes only the video fields, so the volumes and the
// language are kept.
void remember_video() {
    Settings s = load_settings();
    s.window_size = get_Window().get_windowed_size();
    s.fullscreen = get_Window().is_fullscreen();
    s.scaling = get_Window().get_scaling();
    s.frame_limit = get_Window().get_frame_limit();
    save_settings(s);
}

// Holds the maker of the controls screen, empty until set_controls_screen is called. As a static
// inside a function it exists from the first use, whatever the order of static initialisation.
std::function<Gamestate()>& controls_screen() {
    static std::function<Gamestate()> make;
    return make;
}

std::function<Gamestate()>& assists_screen() {
    static std::function<Gamestate()> make;
    return make;
}

enum Menu_Item { resume_item, title_item, restart_item };
// Negative, because Choice_Button keeps either one of these or an index into the offered sizes,
// from 0 up, in the same field.
enum Video_Item {
    fullscreen_item = -1,
    undo_item = -2,
    back_item = -3,
    scaling_item = -4,
    frame_limit_item = -5,
    language_item = -6
};
// The video settings' window sizes: a column of buttons.
constexpr float size_rows_top = 252, size_row_pitch = 48, size_row_height = 42;

}  // namespace

// The menu gets the screen through a function and so need not know its type; a second call
// replaces the first.
void set_controls_screen(std::function<Gamestate()> make) { controls_screen() = std::move(make); }

void set_assists_screen(std::function<Gamestate()> make) { assists_screen() = std::move(make); }

Popup_Menu_State::Configure_Video_Button::Configure_Video_Button(const Point2f& upper_left, const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, Label{N_("Video settings")}) {}

void Popup_Menu_State::Configure_Video_Button::on_accept() {
    // A new state each time, so its undo values are those in force when it was opened.
    get_Game().push_state(std::make_shared<Video_Settings_State>());
}

Popup_Menu_State::Controls_Button::Controls_Button(const Point2f& upper_left, const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, Label{N_("Controls")}) {}

void Popup_Menu_State::Controls_Button::on_accept() {
    // Does nothing when no maker is set or when the maker returns no screen.
    if (controls_screen())
        if (const Gamestate screen = controls_screen()()) get_Game().push_state(screen);
}

Popup_Menu_State::Assists_Button::Assists_Button(const Point2f& upper_left, const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, Label{N_("Assists")}) {}

void Popup_Menu_State::Assists_Button::on_accept() {
    // Works as for the controls: without a maker, or with an empty result, the press has no
    // effect.
    if (assists_screen())
        if (const Gamestate screen = assists_screen()()) get_Game().push_state(screen);
}

Popup_Menu_State::Volume_Button::Volume_Button(const Point2f& upper_left, const Point2f& lower_right, Kind kind_)
    : Step_Button(upper_left, lower_right, menu_font, ""), kind(kind_) {
    // The base class got an empty text, so the first label is made here.
    perform_logic();
}

int Popup_Menu_State::Volume_Button::percent() const {
    // Rounds to the nearest point; a product just under 70 would otherwise be cut to 69, and each
    // step would start from the wrong value.
    return int((kind == effects ? effects_volume() : music_volume()) * 100 + 0.5f);
}

// Changes the sound at once, then saves it, then redraws the label. Values past either end are
// clamped, so a step up from 95 gives 100.
void Popup_Menu_State::Volume_Button::set_percent(int value) {
    value = std::clamp(value, 0, 100);
    const float v = float(value) / 100;
    // set_volumes takes both volumes, so the other one is passed back unchanged.
    if (kind == effects)
        set_volumes(v, music_volume());
    else
        set_volumes(effects_volume(), v);
    // Loaded again right before the change, so the other saved settings are written back as they
    // are.
    Settings s = load_settings();
    (kind == effects ? s.effects_volume : s.music_volume) = value;
    save_settings(s);
    perform_logic();
}

// Enter raises the volume a step and stops at full: it never wraps to
// silence (left and right step it, the mouse halves set it).
void Popup_Menu_State::Volume_Button::on_accept() { set_percent(percent() + volume_step); }

// Each step is 10 points and its sign gives the direction. Returns true even at either end, where
// the value stays put.
bool Popup_Menu_State::Volume_Button::adjust(int step) {
    set_percent(percent() + step * volume_step);
    return true;
}

// Builds the text anew from the volume in force and the current language, so it follows changes
// made elsewhere.
void Popup_Menu_State::Volume_Button::perform_logic() {
    // TRANSLATORS: a volume on its button; %d stands for the percentage.
    set_text(format_number(kind == effects ? _("Effects %d %%") : _("Music %d %%"), percent()));
}

Popup_Menu_State::Quit_Button::Quit_Button(const Point2f& upper_left, const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, Label{N_("Quit")}) {}

void Popup_Menu_State::Quit_Button::on_accept() { get_Game().request_quit(); }

Popup_Menu_State::Menu_Button::Menu_Button(const Point2f& ul, const Point2f& lr, Label text, Popup_Menu_State& menu_,
                                           int which_)
    : Text_Button(ul, lr, menu_font, text), menu(menu_), which(which_) {}

void Popup_Menu_State::Menu_Button::on_accept() {
    if (which == resume_item)
        menu.resume();
    else if (which == restart_item)
        menu.restart_room();
    else
        menu.back_to_title();
}

// The null function leaves restart empty, which takes the restart button out of the menu.
Popup_Menu_State::Popup_Menu_State(const String& note) : Popup_Menu_State(note, nullptr) {}

// With a restart function the top row is split, Resume from 250 to 395 and Restart room from 405
// to 550; without one Resume has the full width. Members are initialised in the order the class
// declares them, so resume_button, which tests restart_, has to be declared before restart, which
// moves it away.
Popup_Menu_State::Popup_Menu_State(const String& note, std::function<void()> restart_)
    : heading(Point2f(0, 40), Point2f(800, 130), menu_font, Label{N_("Paused")}, Color(), false, 1, 4),
      note_box(Point2f(0, note_top), Point2f(800, note_bottom), note_font, note, note_color, false, 1, 4),
      resume_button(button_ul(0), restart_ ? Point2f((menu_left + menu_right) / 2 - 5, button_lr(0).y) : button_lr(0),
                    Label{N_("Resume")}, *this, resume_item),
      restart_button(Point2f((menu_left + menu_right) / 2 + 5, button_ul(0).y), button_lr(0), Label{N_("Restart room")},
                     *this, restart_item),
      restart(std::move(restart_)),
      title_button(button_ul(1), button_lr(1), Label{N_("Title screen")}, *this, title_item),
      controls_button(button_ul(2), Point2f((menu_left + menu_right) / 2 - 5, button_lr(2).y)),
      assists_button(Point2f((menu_left + menu_right) / 2 + 5, button_ul(2).y), button_lr(2)),
      video_button(button_ul(3), button_lr(3)),
      effects_button(button_ul(4), Point2f((menu_left + menu_right) / 2 - 5, button_lr(4).y), Volume_Button::effects),
      music_button(Point2f((menu_left + menu_right) / 2 + 5, button_ul(4).y), button_lr(4), Volume_Button::music),
      quit_button(button_ul(5), button_lr(5)),
      button_look(sub_screen_button_look()) {
    heading.set_vertical_justification(1);
    m_widgets.lend_Widget(heading);
    note_box.set_vertical_justification(1);
    // An empty note is not lent, though the box itself still exists.
    if (!note.empty()) m_widgets.lend_Widget(note_box);
    // The buttons are of several classes, and the list needs one common pointer type, hence the
    // casts.
    for (Text_Button* b : {static_cast<Text_Button*>(&resume_button), static_cast<Text_Button*>(&restart_button),
                           static_cast<Text_Button*>(&title_button), static_cast<Text_Button*>(&controls_button),
                           static_cast<Text_Button*>(&assists_button), static_cast<Text_Button*>(&video_button),
                           static_cast<Text_Button*>(&effects_button), static_cast<Text_Button*>(&music_button),
                           static_cast<Text_Button*>(&quit_button)}) {
        // Restarting is the game's to offer: a menu without it has no such button.
        if (b == &restart_button && !restart) continue;
        // The look and the widgets are only lent: they are members of this state and have to live
        // as long as the list uses them.
        b->lend_Renderer(&button_look);
        m_widgets.lend_Widget(*b);
    }
    // Up and down keep to a column where a row has two buttons.
    m_widgets.set_column_moves(true);
    // Without a mouse the first choice is ready for Enter or pad A.
    resume_button.set_chosen(true);
}

void Popup_Menu_State::on_push() {
    // The base class goes first, then the mouse pointer is shown, since the game may have hidden
    // it.
    Widget_Gamestate::on_push();
    get_Window().mouse_hide(false);
}

// Start, which opens the menu, closes it too.
bool Popup_Menu_State::closes_on(Uint8 pad_button) const {
    return pad_button == pad_start_button || Sub_Screen::closes_on(pad_button);
}

void Popup_Menu_State::restart_room() {
    // Acts only while this menu is on top, so a press that comes when another state covers it
    // changes nothing.
    if (get_Game().top().get() != this) return;
    // The room is restarted while the menu is still on the stack; the menu closes only afterwards.
    if (restart) restart();
    resume();
}

// Leaves the menu and then the game under it. With title, game and menu on the stack, the first
// pop leaves two states and the second leaves the title.
void Popup_Menu_State::back_to_title() {
    Game& game = get_Game();
    // Checked on each entry, because the answer to the question below calls this function a second
    // time.
    if (game.top().get() != this) return;
    // Edits not saved ask first; the answer comes back here.
    if (leave_is_held([this] { back_to_title(); })) return;
    game.pop_state();
    // The state under the menu is the game; the title below it stays.
    const Gamestate below = get_under().lock();
    // The game is popped only if it is now on top and something lies beneath it, so the stack is
    // not emptied here.
    if (below && game.top() == below && game.stack_size() > 1) game.pop_state();
}

// The window's state is noted before any button can change it; undo goes back to these values. The
// texts given as empty strings are filled in by refresh_labels at the end.
Video_Settings_State::Video_Settings_State()
    : original_size(get_Window().get_windowed_size()),
      original_fullscreen(get_Window().is_fullscreen()),
      original_scaling(get_Window().get_scaling()),
      original_frame_limit(get_Window().get_frame_limit()),
      heading(Point2f(0, 10), Point2f(800, 80), menu_font, Label{N_("Video settings")}, Color(), false, 1, 4),
      fullscreen_button(Point2f(menu_left, 85), Point2f(menu_right, 130), "", *this, fullscreen_item),
      scaling_button(Point2f(menu_left - 50, 140), Point2f(menu_right + 50, 185), "", *this, scaling_item),
      frame_limit_button(Point2f(menu_left - 50, 195), Point2f(menu_right + 50, 240), "", *this, frame_limit_item),
      language_button(Point2f(menu_left - 50, 553), Point2f(menu_right + 50, 595), "", *this, language_item),
      undo_button(Point2f(menu_left, 500), Point2f(390, 545), Label{N_("Undo")}, *this, undo_item),
      back_button(Point2f(410, 500), Point2f(menu_right, 545), Label{N_("Back")}, *this, back_item),
      button_look(sub_screen_button_look()) {
    heading.set_vertical_justification(1);
    m_widgets.lend_Widget(heading);
    m_widgets.lend_Widget(fullscreen_button);
    fullscreen_button.lend_Renderer(&button_look);
    m_widgets.lend_Widget(scaling_button);
    scaling_button.lend_Renderer(&button_look);
    m_widgets.lend_Widget(frame_limit_button);
    frame_limit_button.lend_Renderer(&button_look);
    const std::vector<Point2i>& sizes = offered_sizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Five sizes fill the column: the last row starts at 252 + 4 * 48 = 444 and ends at 486,
        // above Undo and Back at 500. A sixth would overlap them.
        const float top = size_rows_top + size_row_pitch * float(i);
        // Each button is allocated on its own because its address is lent out below, and the
        // vector may move its elements as it grows. The index i becomes the button's which.
        size_buttons.push_back(std::make_unique<Choice_Button>(Point2f(menu_left, top),
                                                               Point2f(menu_right, top + size_row_height), "", *this,
                                                               int(i)));
        size_buttons.back()->lend_Renderer(&button_look);
        m_widgets.lend_Widget(*size_buttons.back());
    }
    undo_button.lend_Renderer(&button_look);
    back_button.lend_Renderer(&button_look);
    m_widgets.lend_Widget(undo_button);
    m_widgets.lend_Widget(back_button);
    language_button.lend_Renderer(&button_look);
    m_widgets.lend_Widget(language_button);
    // Back is chosen at the start, so accepting right away leaves without a change.
    back_button.set_chosen(true);
    refresh_labels();
}

// The position in this list ties things together: refresh_labels and on_accept both find a
// button's size by the same index. A new size needs room in the column as well.
const std::vector<Point2i>& Video_Settings_State::offered_sizes() {
    static const std::vector<Point2i> sizes = {{800, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}};
    return sizes;
}

// Reads the window's real state and not what was last asked for, so the labels stay true after a
// mode change that failed. The size buttons must exist before the call.
void Video_Settings_State::refresh_labels() {
    fullscreen_button.set_text(get_Window().is_fullscreen() ? _("Fullscreen") : _("Windowed"));
    scaling_button.set_text(get_Window().get_scaling() == Scaling::fill ? _("Scaling: fill the window")
                                                                        : _("Scaling: whole pixels"));
    // TRANSLATORS: %s is one of "display rate", "30 per second", ... "off".
    frame_limit_button.set_text(format_text(_("Frame limit: %s"), frame_limit_label(get_Window().get_frame_limit())));
    // TRANSLATORS: %s is the language's own name ("Deutsch").
    language_button.set_text(format_text(_("Language: %s"), language_name(current_language())));
    const std::vector<Point2i>& sizes = offered_sizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Compares with the windowed size even in fullscreen. If the window has a size that is not
        // offered, such as 900 x 700, no row is marked.
        const bool current = sizes[i] == get_Window().get_windowed_size();
        const String label = std::to_string(sizes[i].x) + " x " + std::to_string(sizes[i].y);
        size_buttons[i]->set_text(current ? "> " + label + " <" : label);
    }
}

bool Video_Settings_State::apply(int width, int height, bool fullscreen) {
    const bool ok = get_Window().set_video_mode(width, height, fullscreen);
    // Only a mode the window accepted is saved, so a failed one does not come back at the next
    // start.
    if (ok) remember_video();
    refresh_labels();
    return ok;
}

void Video_Settings_State::step_language(int step) {
    const std::vector<Language>& list = languages();
    const int count = int(list.size());
    // If the current language is not in the list, the step counts from the first entry.
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (current_language() == list[std::size_t(i)].code) at = i;
    // Wraps at both ends. In C++ the remainder of a negative number is negative, so count is
    // added: from 0 of 3, a step of -1 gives -1, then 2. The list must not be empty, as its length
    // is the divisor.
    const String code = list[std::size_t(((at + step) % count + count) % count)].code;
    // The language changes before the labels are rebuilt, so they come out in the new one.
    set_language(code);
    Settings s = load_settings();
    s.language = code;
    save_settings(s);
    refresh_labels();
}

void Video_Settings_State::undo() {
    // Scaling and frame limit go back first, because apply then saves all the video settings
    // together and refreshes the labels. The language is not part of this and stays as chosen.
    get_Window().set_scaling(original_scaling);
    get_Window().set_frame_limit(original_frame_limit);
    apply(original_size.x, original_size.y, original_fullscreen);
}

// For buttons whose text shows a current value; refresh_labels writes it.
Video_Settings_State::Choice_Button::Choice_Button(const Point2f& ul, const Point2f& lr, const String& text,
                                                   Video_Settings_State& screen_, int which_)
    : Text_Button(ul, lr, menu_font, text), screen(screen_), which(which_) {}

// For the buttons with a fixed wording, which is given as a label and so can be translated again.
Video_Settings_State::Choice_Button::Choice_Button(const Point2f& ul, const Point2f& lr, Label text,
                                                   Video_Settings_State& screen_, int which_)
    : Text_Button(ul, lr, menu_font, text), screen(screen_), which(which_) {}

// Only the language can be stepped in both directions; for the other buttons false reports that
// the step was not used.
bool Video_Settings_State::Choice_Button::adjust(int step) {
    if (which != language_item) return false;
    screen.step_language(step);
    return true;
}

void Video_Settings_State::Choice_Button::on_accept() {
    const Point2i size = get_Window().get_windowed_size();
    switch (which) {
    // Hands over the windowed size in both directions, so leaving fullscreen returns to the size
    // from before.
    case fullscreen_item: screen.apply(size.x, size.y, !get_Window().is_fullscreen()); break;
    case undo_item: screen.undo(); break;
    case scaling_item:
        get_Window().set_scaling(get_Window().get_scaling() == Scaling::fill ? Scaling::whole_pixels : Scaling::fill);
        // These settings do not go through apply, so saving and refreshing the labels are done
        // here.
        remember_video();
        screen.refresh_labels();
        break;
    case frame_limit_item:
        // Accepting moves on to the next limit; there is no way back by stepping, since adjust
        // refuses this button.
        get_Window().set_frame_limit(next_frame_limit(get_Window().get_frame_limit()));
        remember_video();
        screen.refresh_labels();
        break;
    case back_item: screen.close(); break;
    case language_item: screen.step_language(1); break;
    default: {
        // The remaining values of which are indexes into the offered sizes. Choosing one keeps the
        // window in fullscreen if it is there already.
        const Point2i chosen = offered_sizes()[std::size_t(which)];
        screen.apply(chosen.x, chosen.y, get_Window().is_fullscreen());
    }
    }
}

}  // namespace Varno
