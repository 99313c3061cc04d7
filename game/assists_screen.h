// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The assists screen, from the title and the pause menu: the game's speed
// (left and right, or a click on either half, step it by 10 %; Enter steps
// it down and from 50 % back to 100 %), spikes and foes that push back
// instead of killing, the flight shown for every jump, and whether play
// waits when the window loses the focus. Every change is stored with the
// settings at once; a game under the pause menu takes it when resumed.
#pragma once

#include <memory>

#include "engine/ui/sub_screen.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "game/assists.h"

class Assists_Screen : public Varno::Sub_Screen {
public:
    Assists_Screen();

    const Assists& get_assists() const { return assists; }
    // What the buttons do.
    void step_speed(int step, bool wrap);
    void toggle_harmless();
    void toggle_preview();
    void toggle_pause_on_focus_loss();
    // The text of a choice's button (0 speed, 1 hazards, 2 preview, 3 focus).
    Varno::String choice_text(int which) const;

private:
    class Choice_Button : public Varno::Step_Button {
    public:
        Choice_Button(const Varno::Point2f& ul, const Varno::Point2f& lr, Assists_Screen& screen_, int which_);
        void on_accept() override;
        bool adjust(int step) override;
        void on_mouse_button(const Varno::Point2f& p, Uint8 button, bool down) override;

    private:
        Assists_Screen& screen;
        int which;
    };

    void changed();

    Assists assists;
    Varno::Text_Box heading;
    Choice_Button speed_button;
    Choice_Button harmless_button;
    Choice_Button preview_button;
    Choice_Button focus_button;
    Varno::Text_Box note;
    Choice_Button back_button;
    Varno::Widget_Renderer_Tricolor button_look;
};

// Registers the screen with the engine's Assists buttons.
void register_assists_screen();
