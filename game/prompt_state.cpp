#include "game/prompt_state.h"

#include "engine/game.h"
#include "engine/resources.h"
#include "game/play_state.h"

using Varno::Point2f;

namespace {

const char* const prompt_font = "multitude";
const Varno::Color prompt_text_color(1, 0, 0, 0);
constexpr int prompt_tab_width = 5;
constexpr float box_left = 192, box_right = 1174;
constexpr float notice_top = 192;
constexpr float entry_gap = 32;  // from the notice's top to the entry's, past the text height
constexpr float entry_bottom = 576;
const std::pair<Point2f, Point2f> prompt_window{{0, 0}, {1366, 768}};

float text_height() { return Varno::get_Fonts()[prompt_font].get_text_height(); }

}  // namespace

Gamestate_Prompt_Text::Gamestate_Prompt_Text(Play_State* owner_, const Varno::String& message,
                                             const Varno::String& initial_text)
    : Widget_Gamestate(prompt_window, true),
      notice_box(Point2f(box_left, notice_top), Point2f(box_right, notice_top + text_height()), prompt_font,
                 message, prompt_text_color, false, 0, prompt_tab_width),
      entry_box(Point2f(box_left, notice_top + entry_gap + text_height()), Point2f(box_right, entry_bottom),
                prompt_font, initial_text, prompt_text_color, true, 0, prompt_tab_width),
      owner(owner_) {
    m_widgets.lend_Widget(notice_box);
    m_widgets.lend_Widget(entry_box);
}

void Gamestate_Prompt_Text::on_key(const SDL_KeyboardEvent& event) {
    if (event.keysym.sym == SDLK_ESCAPE) {
        // Closing on the release keeps the press from reaching the game below.
        if (event.type == SDL_KEYUP) Varno::get_Game().pop_state();
        return;
    }
    Widget_Gamestate::on_key(event);
}

void Gamestate_Prompt_Text::render() {
    if (owner) owner->render();
    Widget_Gamestate::render();
}
