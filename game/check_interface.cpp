// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check_interface.h"

#include <memory>

#include "engine/video/fonts.h"
#include "engine/core/game.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/ui/widget_gamestate.h"
#include "game/assists_screen.h"
#include "game/stations_screen.h"
#include "game/controls_screen.h"
#include "game/ending_state.h"
#include "game/play_state.h"
#include "game/room_card.h"
#include "game/title_screen.h"

using Varno::String;

namespace {

// Widget corners are compared with these directly, so both must be in the units that
// min_label_height uses.
constexpr float screen_width = 800, screen_height = 600;
// Space a button keeps free on each side of its label (as it draws it).
constexpr float label_margin = 8;

// Counts the line breaks and adds one: an empty text is 1 line, a text with one break is 2, and a
// break at the very end counts as a further line.
int line_count(const String& text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

// Looks at buttons with a label and at read-only boxes with text. Other widgets, empty ones and
// leave_out are passed over altogether, for the screen's edges too. One widget can give two
// problems, one for its text and one for its place.
std::vector<String> screen_fit_problems(const String& screen, Varno::Widget_Gamestate& state,
                                        const Varno::Widget* leave_out) {
    std::vector<String> problems;
    // Run once before anything is measured, so that the widgets are judged after a round of their
    // logic and not as the constructor left them.
    state.get_widgets().perform_logic();
    for (const Varno::Widget* w : state.get_widgets().get_widgets()) {
        if (w == leave_out) continue;
        const Varno::Point2f ul = w->get_upper_left(), lr = w->get_lower_right();
        const float width = lr.x - ul.x, height = lr.y - ul.y;
        String text;
        if (const auto* button = dynamic_cast<const Varno::Text_Button*>(w)) {
            text = button->get_text();
            if (text.empty()) continue;
            const Varno::Font& font = Varno::get_Fonts()[button->get_font_name()];
            const float room = width - 2 * label_margin;
            const float wide = font.get_text_width(text);
            // The label only ever shrinks. A button 200 wide has room for 184: a label 230 wide is
            // scaled by 0.8, so a font 20 high is drawn 16 high and passes, while one 368 wide is
            // scaled by 0.5, comes out 10 high and is reported.
            const float scale = wide > room && wide > 0 ? room / wide : 1.0f;
            if (font.get_text_height() * scale < min_label_height)
                problems.push_back(screen + ": the button \"" + text + "\" is drawn " +
                                   std::to_string(int(font.get_text_height() * scale)) + " units high to fit");
            else if (font.get_text_height() * scale * float(line_count(text)) > height + 1)
                problems.push_back(screen + ": the button \"" + text + "\" is taller than the button");
        } else if (const auto* box = dynamic_cast<const Varno::Text_Box*>(w)) {
            text = box->get_text();
            // An editable box holds what is typed into it, so its length is not a matter of the
            // menu's wording.
            if (text.empty() || box->is_editable()) continue;
            const Varno::Font& font = Varno::get_Fonts()[box->get_font_name()];
            // Counts lines after the box has wrapped its text, so a text without a single break of
            // its own can still be several lines high.
            const int lines = line_count(box->layout_text());
            if (float(lines) * font.get_text_height() > height + 1)
                problems.push_back(screen + ": \"" + text + "\" takes " + std::to_string(lines) +
                                   " lines, more than its box holds");
        } else {
            continue;
        }
        // Touching the edge is allowed; only a corner beyond it is reported.
        if (ul.x < 0 || ul.y < 0 || lr.x > screen_width || lr.y > screen_height)
            problems.push_back(screen + ": \"" + text + "\" lies outside the screen");
    }
    return problems;
}

// Each screen lives in a block of its own, so it is destroyed before the next is built. The
// problems come out in the order of the blocks.
std::vector<String> interface_fit_problems() {
    std::vector<String> problems;
    const auto add = [&problems](const String& screen, Varno::Widget_Gamestate& state,
                                 const Varno::Widget* leave_out = nullptr) {
        // The returned vector lives until the loop ends and nothing else uses it, so its strings
        // can be moved out.
        for (String& p : screen_fit_problems(screen, state, leave_out)) problems.push_back(std::move(p));
    };
    {
        Title_Screen title;
        add("title screen", title, &title.get_name_box());
    }
    {
        // The fullest pause menu: with Restart room and the longest note.
        Varno::Popup_Menu_State menu(progress_summary(28, 28, 5, 35999, 99999), [] {});
        add("pause menu", menu);
    }
    {
        Varno::Video_Settings_State video;
        add("video settings", video);
    }
    {
        Controls_Screen controls;
        add("controls", controls);
    }
    {
        Assists_Screen assists;
        add("assists", assists);
    }
    {
        Stations_Screen stations;
        add("stations", stations);
    }
    {
        Play_State game;
        // The ending is built on a Play_State, which must be declared first: locals are destroyed
        // in reverse order, so the game outlives the ending that was given it.
        Ending_State ending(game);
        add("ending", ending);
    }
    return problems;
}
