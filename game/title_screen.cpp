#include "game/title_screen.h"

#include <algorithm>

#include "engine/popup_menu_state.h"
#include "engine/renderables.h"
#include "engine/resources.h"
#include "engine/video.h"
#include "engine/window.h"
#include "presentation/sound_effects.h"
#include "presentation/star_field.h"
#include "world/room.h"

namespace {

constexpr float widget_lift = 100.0f;
constexpr const char* title_text = "\nPelmora";
constexpr const char* attract_room_file = "room_00";
constexpr const char* credits_font = "multitude_native";

using Varno::Color;
using Varno::Point2f;
using Varno::Point2i;
using Varno::String;

// The window size in pixels, never zero, so the layout never divides by it.
Point2i window_size() {
    const Point2i size = Varno::Window::g_screen_size;
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

void lift(Varno::Widget& widget) {
    const Point2f upper_left = widget.get_upper_left();
    const Point2f lower_right = widget.get_lower_right();
    widget.set_upper_left(Point2f(upper_left.x, upper_left.y - widget_lift));
    widget.set_lower_right(Point2f(lower_right.x, lower_right.y - widget_lift));
}

String lines(const String& heading, const std::vector<String>& body, const String& separator) {
    String text = heading;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (i > 0) text += separator;
        text += body[i];
    }
    return text;
}

}  // namespace

Point2i title_pointer_spot(const Point2i& window) { return {window.x * 3 / 5, window.y * 4 / 11}; }

float title_credits_width(const Point2i& window) {
    return float(window.x) * title_credits_height / float(std::max(window.y, 1));
}

float title_fade_alpha(float fade_mark, float time_processed) {
    return std::clamp((fade_mark - time_processed) / title_fade_seconds + 1.0f, 0.0f, 1.0f);
}

My_Title_State::My_Title_State()
    : Title_Base(title_text),
      attract_state(std::make_shared<Play_State>()),
      attract_room(std::make_shared<Room>(attract_state.get(), attract_room_file, "")),
      button_renderer(Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1), Color(1, 1, 1, 1),
                      Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)) {
    clock.stop();

    Varno::Widget* const all[] = {&title, &play_button, &instructions_button, &configure_video_button,
                                  &sound_check_box, &quit_button};
    for (Varno::Widget* widget : all) lift(*widget);

    play_button.lend_Renderer(&button_renderer);
    instructions_button.lend_Renderer(&button_renderer);
    configure_video_button.lend_Renderer(&button_renderer);
    quit_button.lend_Renderer(&button_renderer);

    // Play takes over the place the instructions button leaves.
    play_button.set_lower_right(instructions_button.get_lower_right());
    m_widgets.unlend_Widget(instructions_button);

    developers = {"Design: the Pelmora team (pelmora@users.noreply.invalid)",
                  "Code: the Pelmora team (pelmora@users.noreply.invalid)",
                  "Art and sound: the Pelmora team (pelmora@users.noreply.invalid)"};
    thanks = {"the SDL, pugixml and Mesa developers", "the FreeType and DejaVu font projects"};
}

void My_Title_State::new_sky() {
    const Point2i window = window_size();
    Star_Field& stars = get_Star_Field();
    stars.reset({Point2f(0, 0), Point2f(float(window.x / 4), float(window.y / 4))});
    stars.populate(window, title_star_cell_pixels);
}

void My_Title_State::show_screen() {
    const Point2i window = window_size();
    Title_Base::perform_logic();
    Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);

    // Over the Play button, so one click starts a game. A headless run has
    // no pointer to move; the buttons still learn the spot.
    const Point2i spot = title_pointer_spot(window);
    if (Varno::get_Window().is_open()) SDL_WarpMouse(Uint16(spot.x), Uint16(spot.y));
    m_widgets.on_mouse_motion(to_virtual(spot));
}

void My_Title_State::on_push() {
    Title_Base::on_push();
    new_sky();
    if (!game_finished) play_game_sound(Sound::opening);
    clock.start();
    show_screen();
}

void My_Title_State::on_uncover() {
    Title_Base::on_uncover();
    // Back from the video settings: the screen simply goes on. The new sky,
    // the pointer warp, the fade and "opening" greet the end of a game.
    if (dynamic_cast<Varno::Video_Settings_State*>(Varno::get_Game().popped_state().get())) {
        Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);
        clock.start();
        return;
    }
    new_sky();
    show_screen();
    if (game_finished) fade_mark = time_processed;
    play_game_sound(Sound::opening);
    clock.start();
}

void My_Title_State::on_cover() {
    clock.stop();
    Title_Base::on_cover();
}

void My_Title_State::on_pop() {
    clock.stop();
    Title_Base::on_pop();
}

void My_Title_State::perform_logic() {
    Title_Base::perform_logic();
    Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);
    Varno::get_Window().mouse_hide(false);

    const Point2i window = window_size();
    while (time_processed < clock.seconds() - logic_step_seconds) {
        get_Star_Field().step(window, title_star_cell_pixels, *attract_room);
        time_processed += logic_step_seconds;
    }
}

void My_Title_State::render() {
    Varno::Video& video = Varno::get_Video();
    video.set_2d();
    get_Star_Field().draw(title_star_cell_pixels);

    Title_Base::render();

    const float width = title_credits_width(window_size());
    video.set_2d({Point2f(0, 0), Point2f(width, title_credits_height)}, false);
    const Varno::Font& font = Varno::get_Fonts()[credits_font];
    const float f = font.get_text_height();
    const Color white(1, 1, 1, 1);

    font.render_text(lines("Developed by:\n", developers, "\n"), Point2f(f, title_credits_height - 5 * f), white, 0);
    if (game_finished)
        font.render_text("Special Thanks to:\n" + thanks[0] + "\nand " + thanks[1],
                         Point2f(width - f, title_credits_height - 4 * f), white, 2);

    const Color black(title_fade_alpha(fade_mark, time_processed), 0, 0, 0);
    const Varno::Quadrilateral<Varno::Vertex2f_Color> fade(
        Varno::Vertex2f_Color(Point2f(0, 0), black), Varno::Vertex2f_Color(Point2f(0, title_credits_height), black),
        Varno::Vertex2f_Color(Point2f(width, title_credits_height), black),
        Varno::Vertex2f_Color(Point2f(width, 0), black));
    video.unapply_texture();
    video.set_color(white);
    video.render(fade);

    video.set_2d(get_virtual_window(), true);
}
