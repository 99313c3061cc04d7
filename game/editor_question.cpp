// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/editor_question.h"

#include <cctype>

#include "engine/core/game.h"
#include "engine/video/renderables.h"
#include "engine/video/video.h"
#include "game/play_state.h"

using Varno::Color;
using Varno::Point2f;
using Varno::Rect2f;

namespace {

// Asks a question on a card drawn over the game and runs the action of the answer picked. The
// constructor lays out the message and one button per answer; a button press, a first letter or
// Escape then leads to answer(), which closes the question before it runs the action. The last
// answer has a special place: it is the one chosen at the start and the one Escape takes. Drawing,
// button layout and button_centre() share the same constants, so a change to the card moves them
// together.
const char* const question_font = "multitude";
const Rect2f question_window{{0, 0}, {1366, 768}};
// The card is 900 by 288 and centred in the 1366 by 768 window: 233 is left free on both sides,
// 240 above and below.
constexpr float card_left = 233, card_right = 1133, card_top = 240, card_bottom = 528;
constexpr float message_top = 264, message_bottom = 420;
constexpr float button_top = 444, button_bottom = 500, button_gap = 24;
const Color card_color(0.92f, 0.06f, 0.08f, 0.12f);
const Color card_border(1, 0.55f, 0.75f, 0.95f);
const Color message_color(1, 1, 1, 1);

Varno::Widget_Renderer_Tricolor answer_look() {
    return Varno::Widget_Renderer_Tricolor(Color(0.6f, 0.15f, 0.2f, 0.3f), Color(0.6f, 1, 1, 1),
                                           Color(0.8f, 0.25f, 0.4f, 0.6f), Color(1, 1, 1, 1), Color(1, 0, 0.5f, 0),
                                           Color(1, 1, 1, 1));
}

// Drawn behind the message: the card the whole question sits on.
class Question_Card : public Varno::Widget_Renderer {
public:
    void render_to(const Varno::Widget&) const override {
        using Vertex = Varno::Vertex2f_Color;
        Varno::get_Video().unapply_texture();
        const auto quad = [](float l, float t, float r, float b, const Color& c) {
            Varno::get_Video().render(Varno::Quadrilateral<Vertex>(Vertex(Point2f(l, t), c), Vertex(Point2f(l, b), c),
                                                                   Vertex(Point2f(r, b), c), Vertex(Point2f(r, t), c)));
        };
        // The larger quad goes first, so the card drawn over it leaves a rim 3 units wide.
        quad(card_left - 3, card_top - 3, card_right + 3, card_bottom + 3, card_border);
        quad(card_left, card_top, card_right, card_bottom, card_color);
    }
};

// The buttons share the card's width with a gap before, between and after them, so count must be
// above 0. With three answers a button is (900 - 4 * 24) / 3 = 268 wide, and the middle one runs
// from 549 to 817.
Point2f button_corner(std::size_t which, std::size_t count, bool lower_right) {
    const float width = (card_right - card_left - button_gap * float(count + 1)) / float(count);
    const float left = card_left + button_gap + (width + button_gap) * float(which);
    return lower_right ? Point2f(left + width, button_bottom) : Point2f(left, button_top);
}

}  // namespace

Editor_Question::Answer_Button::Answer_Button(const Point2f& ul, const Point2f& lr, const Varno::String& text,
                                              Editor_Question& question_, std::size_t which_)
    : Text_Button(ul, lr, question_font, text), question(question_), which(which_) {}

// Use no member after this call: answer() may pop the question that owns this button.
void Editor_Question::Answer_Button::on_accept() { question.answer(which); }

Editor_Question::Editor_Question(Play_State* owner_, const Varno::String& message,
                                 std::vector<Question_Answer> answers_)
    : Widget_Gamestate(question_window, true),
      owner(owner_),
      message_box(Point2f(card_left + 24, message_top), Point2f(card_right - 24, message_bottom), question_font,
                  message, message_color, false, 1, 4),
      answers(std::move(answers_)),
      button_look(answer_look()) {
    message_box.set_vertical_justification(1);
    message_box.give_BG_Renderer(new Question_Card);
    m_widgets.lend_Widget(message_box);
    // "Save", "Discard" and "Stay" become "(S)ave", "(D)iscard" and "Stay (Esc)". A label before
    // the last needs at least one character, as substr(1) throws on an empty one.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The last answer is Escape's; the others are their first letters.
        const Varno::String text = i + 1 == answers.size()
                                       ? answers[i].label + " (Esc)"
                                       : "(" + answers[i].label.substr(0, 1) + ")" + answers[i].label.substr(1);
        buttons.push_back(std::make_unique<Answer_Button>(button_corner(i, answers.size(), false),
                                                          button_corner(i, answers.size(), true), text, *this, i));
        // One look serves all the buttons. It is a member of the question, so it is lent and not
        // handed over.
        buttons.back()->lend_Renderer(&button_look);
        m_widgets.lend_Widget(*buttons.back());
    }
    // The answer that changes nothing is ready for Enter.
    if (!buttons.empty()) buttons.back()->set_chosen(true);
}

Point2f Editor_Question::button_centre(std::size_t which) const {
    const Point2f a = button_corner(which, answers.size(), false), b = button_corner(which, answers.size(), true);
    return Point2f((a.x + b.x) / 2, (a.y + b.y) / 2);
}

void Editor_Question::answer(std::size_t which) {
    // A second click or key after the first answer does nothing, so no action runs twice. An index
    // out of range is ignored without using up the question.
    if (answered || which >= answers.size()) return;
    answered = true;
    // Closed first: what the answer does may ask again or leave the game.
    const std::function<void()> taken = answers[which].taken;
    // The action was copied above because popping may destroy this question and its answers. The
    // test keeps another state on top from being popped instead.
    if (Varno::get_Game().top().get() == this) Varno::get_Game().pop_state();
    if (taken) taken();
}

void Editor_Question::on_key(const SDL_KeyboardEvent& event) {
    // Key releases stop here and do not reach the widgets.
    if (event.type != SDL_KEYDOWN) return;
    const Varno::Key sym = event.keysym.sym;
    if (sym == SDLK_ESCAPE) {
        if (!answers.empty()) answer(answers.size() - 1);
        return;
    }
    // The last answer is left out, having Escape for its key. When two labels start with the same
    // letter, the earlier one wins.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i)
        if (!answers[i].label.empty() && sym < 128 &&
            std::tolower(static_cast<unsigned char>(answers[i].label[0])) == int(sym)) {
            answer(i);
            return;
        }
    Widget_Gamestate::on_key(event);
}

void Editor_Question::render() {
    // The game is drawn first so that it shows behind the card; without an owner just the question
    // is drawn.
    if (owner) owner->render();
    Widget_Gamestate::render();
}
