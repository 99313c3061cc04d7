// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ending screen: when the drift into space ends a game it says so, with
// the time played, the deaths, the disks found and the assists used, over the drift out: the
// station falling away and the astronaut tumbling off above the planet. Enter,
// Escape, pad A or a click on its button closes it, and the title then
// greets the finished game with its thanks.
#pragma once

#include "engine/platform/chronometer.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/ui/widget_gamestate.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/ui/widgets.h"

class Play_State;

// "12 min 05 s", "1 h 02 min" from whole seconds.
Varno::String played_time_text(float seconds);

class Ending_State : public Varno::Widget_Gamestate {
public:
    explicit Ending_State(const Play_State& game);

    void render() override;
    void on_push() override;
    void on_cover() override;
    void on_uncover() override;
    void on_key(const SDL_KeyboardEvent& event) override;

    const Varno::String& get_summary() const { return summary.get_text(); }
    void close();

private:
    class Close_Button : public Varno::Text_Button {
    public:
        Close_Button(Ending_State& screen_);
        void on_accept() override { screen.close(); }

    private:
        Ending_State& screen;
    };

    // Runs while the ending is on top: the drift is drawn by it.
    Varno::Chronometer<Varno::Time> clock;
    Varno::Text_Box heading;
    Varno::Text_Box summary;
    Close_Button close_button;
    Varno::Widget_Renderer_Tricolor button_look;
};
