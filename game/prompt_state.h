// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A small modal prompt over the game: a fixed notice and a line to type in.
// Releasing Escape closes it; the play state underneath then writes the typed
// line to the console. The room editor also asks for values with it: then
// Enter takes the line and Escape leaves it untaken.
#pragma once

#include "engine/ui/text_box.h"
#include "engine/core/types.h"
#include "engine/ui/widget_gamestate.h"

class Play_State;

class Gamestate_Prompt_Text : public Varno::Widget_Gamestate {
public:
    Gamestate_Prompt_Text(Play_State* owner, const Varno::String& message, const Varno::String& initial_text);

    void on_key(const SDL_KeyboardEvent& event) override;
    void render() override;

    const Varno::String& get_text() const { return entry_box.get_text(); }
    // Enter closes the prompt with the line taken; Escape closes it untaken.
    void take_with_enter() { enter_takes = true; }
    bool was_taken() const { return taken; }
    const Varno::Text_Box& get_notice_box() const { return notice_box; }
    const Varno::Text_Box& get_entry_box() const { return entry_box; }

private:
    Varno::Text_Box notice_box;
    Varno::Text_Box entry_box;
    Play_State* owner;
    bool enter_takes = false;
    bool taken = false;
};
