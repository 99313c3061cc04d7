// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The controls screen, from the title and the pause menu: every play action
// and editor key with its keys and pad buttons. Choosing a key or pad cell
// and pressing the new key or button binds it; an action that had it gets
// the old one in exchange, and the screen says so. Escape while waiting
// gives up, and so does the pad's pause button on a pad cell (except on
// Pause, where it is what to bind). Stick dead zone
// and rumble strength are set here too; "Defaults" brings back the game's
// first bindings. Every change is stored with the settings at once.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/sub_screen.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "game/controls.h"

class Controls_Screen : public Varno::Sub_Screen {
public:
    Controls_Screen();

    void perform_logic() override;
    void on_key(const SDL_KeyboardEvent& event) override;
    void on_joy_button(const SDL_JoyButtonEvent& event) override;
    void on_mouse_button(const SDL_MouseButtonEvent& event) override;

    const Controls& get_controls() const { return controls; }
    const Varno::String& get_notice() const { return notice.get_text(); }
    // The row and column (false: keys, true: pad) waiting for an input.
    struct Waiting {
        std::size_t row;
        bool pad;
    };
    const std::optional<Waiting>& get_waiting() const { return waiting; }

    // What the buttons do.
    void start_waiting(std::size_t row, bool pad);
    void restore_defaults();
    void step_dead_zone(int step);
    void step_rumble(int step);
    // The text of a row's key or pad cell.
    Varno::String cell_text(std::size_t row, bool pad) const;

private:
    class Cell_Button : public Varno::Text_Button {
    public:
        Cell_Button(const Varno::Point2f& ul, const Varno::Point2f& lr, Controls_Screen& screen_, int which_,
                    bool pad_);
        void on_accept() override;
        bool adjust(int step) override;

    private:
        Controls_Screen& screen;
        int which;  // a row, or one of the screen's own items (negative)
        bool pad;
    };

    void changed(const Varno::String& message);
    void refresh();
    // The family the pad column names buttons by: the pad used last, else
    // the one plugged in.
    static Varno::Pad_Kind pad_kind();
    // The pad button that gives up waiting on a row's pad cell, or -1.
    int pad_give_up_button(std::size_t row) const;

    Controls controls;
    Varno::Pad_Kind shown_kind = Varno::Pad_Kind::other;
    std::optional<Waiting> waiting;
    Varno::Text_Box heading;
    Varno::Text_Box key_head;
    Varno::Text_Box pad_head;
    std::vector<std::unique_ptr<Varno::Text_Box>> labels;
    std::vector<std::unique_ptr<Cell_Button>> cells;  // key, pad for each row
    Cell_Button dead_zone_button;
    Cell_Button rumble_button;
    Varno::Text_Box notice;
    Cell_Button defaults_button;
    Cell_Button back_button;
    Varno::Widget_Renderer_Tricolor button_look;
};

// Registers the screen with the engine's Controls buttons.
void register_controls_screen();
