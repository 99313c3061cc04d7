// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: the game's name, Continue (when there is progress to
// go on from), Play, Controls, Assists, Video settings, effects and music volume and
// Quit, and the credits over a turning star field, fading in from black.
// The buttons take the pointer, the arrow keys, Tab and Enter, and the
// pad's stick, d-pad and A; other keys do nothing (no pause menu here). It
// stays at the bottom of the state stack for the whole run; a finished game
// shows its ending screen and then comes back to it with the closing thanks
// and a second fade-in.
#pragma once

#include <memory>
#include <vector>

#include "SDL.h"
#include "engine/platform/chronometer.h"
#include "engine/core/fixed_step.h"
#include "engine/ui/title_state.h"
#include "engine/core/types.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/ui/widgets.h"
#include "game/instructions_state.h"
#include "game/play_state.h"

class Room;

constexpr float title_fade_seconds = 5.0f;
constexpr int title_star_cell_pixels = 64;
// Height of the virtual window the credits are laid out in.
constexpr float title_credits_height = 600.0f;

// Where the pointer is put when the title comes up: over the Play button.
Varno::Point2i title_pointer_spot(const Varno::Point2i& window_size);
// Width of the credits view: 600 units high, as wide as the window's aspect.
float title_credits_width(const Varno::Point2i& window_size);
// Opacity of the black fade quad, 1 when a fade starts and 0 five seconds on.
float title_fade_alpha(float fade_mark, float time_processed);

using Title_Base = Varno::Title_State<Play_State, Instructions_State>;

class Title_Screen : public Title_Base {
public:
    Title_Screen();

    void perform_logic() override;
    void render() override;
    void on_push() override;
    void on_cover() override;
    void on_uncover() override;
    void on_pop() override;
    // The stars only: screens over the title hide its buttons.
    void render_backdrop() override;

    // Whether Continue is offered (progress was found when the title came up).
    bool offers_continue() const { return m_widgets.has_Widget(continue_button); }
    // The line the title shows about the saved game ("" when all is well).
    const Varno::String& get_progress_note() const { return progress_note; }
    // The line naming the station Continue and Play start ("" for the shipped one).
    Varno::String station_line() const;
    // The middle of the Play button, in window pixels.
    Varno::Point2i play_button_spot() const;

    float get_time_processed() const { return stepper.get_processed(); }
    // The game's name (drawn as its logo), for checks that read the texts.
    const Varno::Widget& get_name_box() const { return title; }
    float get_fade_mark() const { return fade_mark; }
    const std::vector<Varno::String>& get_developers() const { return developers; }
    const std::vector<Varno::String>& get_thanks() const { return thanks; }
    const std::shared_ptr<Room>& get_attract_room() const { return attract_room; }

private:
    // What on_push and on_uncover both do to bring the screen up: a fresh
    // star field (new_sky), then the widgets' logic, the clear colour and the
    // pointer (show_screen). on_push plays "opening" between the two.
    void new_sky();
    void show_screen();
    // Looks for progress and places the buttons, with or without Continue.
    void lay_out();
    // The drawn name over the title's text box, in the box's place.
    void render_logo();

    class Continue_Button : public Varno::Text_Button {
    public:
        using Varno::Text_Button::Text_Button;
        void on_accept() override;
    };
    class Stations_Button : public Varno::Text_Button {
    public:
        using Varno::Text_Button::Text_Button;
        void on_accept() override;
    };

    Varno::Chronometer<Varno::Time> clock;
    Varno::Fixed_Step stepper;  // the star field's steps on `clock`
    float fade_mark = 0;
    // Never pushed: it only gives the background room a play state to belong to.
    std::shared_ptr<Play_State> attract_state;
    std::shared_ptr<Room> attract_room;
    Continue_Button continue_button;
    Stations_Button stations_button;
    Varno::Widget_Renderer_Tricolor button_renderer;
    Varno::String progress_note;
    std::vector<Varno::String> developers;
    std::vector<Varno::String> thanks;
};
