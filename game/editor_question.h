// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A question over the game with a few answers, each a button and a click:
// "save, discard or stay" before edits are lost, "overwrite, reload or stay"
// before a file someone else wrote is replaced. Each answer but the last has its
// first letter for a key; Escape takes the last, which always leaves
// everything as it was.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/core/types.h"
#include "engine/ui/widget_gamestate.h"
#include "engine/ui/widgets.h"

class Play_State;

struct Question_Answer {
    Varno::String label;  // its first letter is its key, but for the last answer's
    std::function<void()> taken;
};

class Editor_Question : public Varno::Widget_Gamestate {
public:
    Editor_Question(Play_State* owner, const Varno::String& message, std::vector<Question_Answer> answers);

    void on_key(const SDL_KeyboardEvent& event) override;
    void render() override;

    // Closes the question and does what the answer says.
    void answer(std::size_t which);
    const Varno::String& get_message() const { return message_box.get_text(); }
    std::size_t answer_count() const { return answers.size(); }
    const Varno::String& answer_label(std::size_t which) const { return answers.at(which).label; }
    // Where a button lies in the question's virtual window (tests click it).
    Varno::Point2f button_centre(std::size_t which) const;

private:
    class Answer_Button : public Varno::Text_Button {
    public:
        Answer_Button(const Varno::Point2f& ul, const Varno::Point2f& lr, const Varno::String& text,
                      Editor_Question& question, std::size_t which);
        void on_accept() override;

    private:
        Editor_Question& question;
        std::size_t which;
    };

    Play_State* owner;
    Varno::Text_Box message_box;
    std::vector<Question_Answer> answers;
    std::vector<std::unique_ptr<Answer_Button>> buttons;
    Varno::Widget_Renderer_Tricolor button_look;
    bool answered = false;
};
