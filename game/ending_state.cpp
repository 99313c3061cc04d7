// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ending_state.h"

#include "engine/core/i18n.h"
#include <cmath>
#include <cstdio>

#include "engine/core/game.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "game/assists.h"
#include "game/play_state.h"
#include "presentation/space_scene.h"
#include "presentation/star_field.h"

using Varno::Color;
using Varno::Point2f;
using Varno::String;

namespace {
// Draws the ending screen in layers and closes it on Escape or its button. The constructor turns
// the game's counters into text once and keeps no reference to the game. From then on the clock
// drives the picture: it starts on push, stops while another state covers the screen, and its
// seconds place the scene in render().
constexpr const char* heading_font = "title";
constexpr const char* text_font = "system_36_800x600";
constexpr int star_cell_pixels = 64;

String summary_for(const Play_State& game) {
    const std::size_t disks = game.get_collected().size();
    const int deaths = game.get_deaths();
    String text = Varno::format_text(_("Time played: %s"), played_time_text(game.get_seconds_played())) + "\n" +
                  Varno::format_number(_("Deaths: %d"), deaths) + "\n" +
                  Varno::format_number(_("Disks found: %d"), long(disks));
    // Named honestly: a game that had help says which.
    if (const String assists = assists_used_text(game.get_assists_used()); !assists.empty()) text += "\n" + assists;
    return text;
}
}  // namespace

String played_time_text(float seconds) {
    // Rounding comes before the split, so 59.6 seconds gives 60 and reads "1 min 00 s", not "0 min
    // 60 s". Negative times count as 0.
    const long total = std::lround(std::max(0.0f, seconds));
    // 3725 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds; with an hour or more the
    // seconds are dropped, leaving "1 h 02 min".
    const long hours = total / 3600, minutes = total / 60 % 60, secs = total % 60;
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%02ld", minutes);
    else
        std::snprintf(text, sizeof text, "%02ld", secs);
    // TRANSLATORS: a time played: hours and minutes, or minutes and seconds
    // (the second number always has two digits).
    return Varno::format_text(hours > 0 ? _("%1$s h %2$s min") : _("%1$s min %2$s s"),
                              {std::to_string(hours > 0 ? hours : minutes), text});
}

Ending_State::Close_Button::Close_Button(Ending_State& screen_)
    : Text_Button(Point2f(250, 470), Point2f(550, 530), text_font, Varno::Label{N_("Continue")}), screen(screen_) {}

Ending_State::Ending_State(const Play_State& game)
    : heading(Point2f(0, 40), Point2f(800, 200), heading_font, Varno::Label{N_("The End")},
              Varno::get_Colors()["title_text"], false, 1),
      summary(Point2f(0, 230), Point2f(800, 440), text_font, summary_for(game), Color(), false, 1),
      close_button(*this),
      button_look(Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1), Color(1, 1, 1, 1),
                  Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)) {
    heading.set_vertical_justification(1);
    summary.set_vertical_justification(1);
    // Lent here and not in the button's constructor, because button_look is declared after
    // close_button and is built later.
    close_button.lend_Renderer(&button_look);
    m_widgets.lend_Widget(heading);
    m_widgets.lend_Widget(summary);
    m_widgets.lend_Widget(close_button);
    // Chosen from the start, so the screen can be closed without first moving to the button.
    close_button.set_chosen(true);
}

void Ending_State::render() {
    Varno::get_Video().set_2d();
    // Back to front: the stars, then the scene, then the text and the button.
    get_Star_Field().draw(star_cell_pixels);
    render_ending_scene(Varno::Window::g_screen_size, clock.seconds());
    Widget_Gamestate::render();
}

void Ending_State::on_push() {
    Widget_Gamestate::on_push();
    // The drift starts here; so would an ending theme.
    clock.start();
}

void Ending_State::on_cover() {
    clock.stop();
    Widget_Gamestate::on_cover();
}

void Ending_State::on_uncover() {
    Widget_Gamestate::on_uncover();
    clock.start();
}

void Ending_State::on_key(const SDL_KeyboardEvent& event) {
    // Both the press and the release of Escape are kept from the base class; the press alone
    // closes the screen.
    if (event.keysym.sym == SDLK_ESCAPE) {
        if (event.type == SDL_KEYDOWN) {
            Varno::play_menu_sound(Varno::Menu_Sound::back);
            close();
        }
        return;
    }
    Widget_Gamestate::on_key(event);
}

void Ending_State::close() {
    Varno::Game& game = Varno::get_Game();
    // Pops only while this screen is on top, so a repeated call cannot remove the state beneath
    // it.
    if (game.top().get() == this) game.pop_state();
}
