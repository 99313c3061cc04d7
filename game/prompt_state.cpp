// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/prompt_state.h"

#include "engine/core/game.h"
#include "engine/video/renderables.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "game/play_state.h"

using Varno::Point2f;
using Varno::Rect2f;

namespace {

const char* const prompt_font = "multitude";
const Varno::Color prompt_text_color(1, 0, 0, 0);
constexpr int prompt_tab_width = 5;
constexpr float box_left = 192, box_right = 1174;
constexpr float notice_top = 192;
constexpr float entry_gap = 32;  // from the notice's top to the entry's, past the text height
constexpr float entry_bottom = 576;
const Rect2f prompt_window{{0, 0}, {1366, 768}};

// Asks the font table at each call, because a file-level constant would be set up before main
// runs.
float text_height() { return Varno::get_Fonts()[prompt_font].get_text_height(); }

// The text is black, so each box sits on a light card a little larger than
// the box, or it would vanish into the dark room behind.
constexpr float card_margin = 12;
const Varno::Color notice_card_color(0.9f, 0.78f, 0.84f, 0.9f);
const Varno::Color entry_card_color(0.95f, 0.97f, 0.98f, 1.0f);

// Draws a plain rectangle 12 units larger than its widget on each side: a box from 192 to 1174
// gets a card from 180 to 1186.
class Prompt_Card : public Varno::Widget_Renderer {
public:
    explicit Prompt_Card(const Varno::Color& color_) : color(color_) {}
    void render_to(const Varno::Widget& widget) const override {
        const Point2f ul(widget.get_upper_left().x - card_margin, widget.get_upper_left().y - card_margin);
        const Point2f lr(widget.get_lower_right().x + card_margin, widget.get_lower_right().y + card_margin);
        using Vertex = Varno::Vertex2f_Color;
        Varno::get_Video().unapply_texture();
        // The corners go round the outline, from upper left by lower left and lower right to upper
        // right.
        Varno::get_Video().render(Varno::Quadrilateral<Vertex>(Vertex(ul, color), Vertex(Point2f(ul.x, lr.y), color),
                                                               Vertex(lr, color), Vertex(Point2f(lr.x, ul.y), color)));
    }

private:
    Varno::Color color;
};

}  // namespace

Gamestate_Prompt_Text::Gamestate_Prompt_Text(Play_State* owner_, const Varno::String& message,
                                             const Varno::String& initial_text)
    : Widget_Gamestate(prompt_window, true),
      notice_box(Point2f(box_left, notice_top), Point2f(box_right, notice_top + text_height()), prompt_font, message,
                 prompt_text_color, false, 0, prompt_tab_width),
      entry_box(Point2f(box_left, notice_top + entry_gap + text_height()), Point2f(box_right, entry_bottom),
                prompt_font, initial_text, prompt_text_color, true, 0, prompt_tab_width),
      owner(owner_) {
    notice_box.give_BG_Renderer(new Prompt_Card(notice_card_color));
    entry_box.give_BG_Renderer(new Prompt_Card(entry_card_color));
    m_widgets.lend_Widget(notice_box);
    m_widgets.lend_Widget(entry_box);
}

void Gamestate_Prompt_Text::on_key(const SDL_KeyboardEvent& event) {
    const Varno::Key sym = event.keysym.sym;
    if (enter_takes && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
        if (event.type == SDL_KEYDOWN) taken = true;
        if (event.type == SDL_KEYUP && taken) Varno::get_Game().pop_state();
        return;
    }
    if (sym == SDLK_ESCAPE) {
        // Closing on the release keeps the press from reaching the game below.
        if (event.type == SDL_KEYUP) Varno::get_Game().pop_state();
        return;
    }
    Widget_Gamestate::on_key(event);
}

void Gamestate_Prompt_Text::render() {
    // The owner is drawn first so that the cards lie over it; with a null owner only the prompt is
    // drawn.
    if (owner) owner->render();
    Widget_Gamestate::render();
}
