// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/title_screen.h"

#include <algorithm>

#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/core/i18n.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/video/renderables.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "game/ending_state.h"
#include "game/progress.h"
#include "game/stations.h"
#include "game/stations_screen.h"
#include "presentation/sound_effects.h"
#include "presentation/space_scene.h"
#include "presentation/star_field.h"
#include "world/room.h"

namespace {

// The title and ending themes take over from the game's music this gently.
constexpr float theme_crossfade_seconds = 1.5f;

// The buttons' column and rows in the 800 x 600 virtual window. The first
// button is tall and lies under the spot the pointer is put on.
constexpr float column_left = 200, column_right = 600, column_middle = 400, column_gap = 10;
constexpr float first_top = 120, first_bottom = 220;
constexpr float row_top = 228, row_height = 44, row_pitch = 50;
constexpr const char* title_text = "\nPelmora";
// Asked for by name: the title plays this room behind its buttons.
constexpr const char* attract_room_file = "room_00";
constexpr const char* credits_font = "multitude_native";
constexpr const char* logo_texture = "logo";
// The logo fills this much of the name's band.
constexpr float logo_height_share = 1.0f;
const Varno::Point2i logo_pixels(134, 45);

using Varno::Color;
using Varno::Point2f;
using Varno::Point2i;
using Varno::String;

// The window size in pixels, never zero, so the layout never divides by it.
Point2i window_size() {
    const Point2i size = Varno::Window::g_screen_size;
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

void place(Varno::Widget& widget, float left, float top, float right, float bottom) {
    widget.set_upper_left(Point2f(left, top));
    widget.set_lower_right(Point2f(right, bottom));
}

// The separator goes between items only, so an empty body gives the heading alone.
String lines(const String& heading, const std::vector<String>& body, const String& separator) {
    String text = heading;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (i > 0) text += separator;
        text += body[i];
    }
    return text;
}

// The title's own background room is the shipped one's, whichever station
// is chosen.
std::shared_ptr<Room> shipped_room(Play_State* owner, const String& file) {
    const String station = Varno::File_Ops::station_dir();
    const bool writable = Varno::File_Ops::station_writable();
    Varno::File_Ops::set_station_dir("", false);
    auto room = std::make_shared<Room>(owner, file, "");
    Varno::File_Ops::set_station_dir(station, writable);
    return room;
}

}  // namespace

Point2i title_pointer_spot(const Point2i& window) { return {window.x * 3 / 5, window.y * 4 / 11}; }

// Gives the credits view the window's own proportions, so that its text is not stretched in a wide
// or narrow window.
float title_credits_width(const Point2i& window) {
    return float(window.x) * title_credits_height / float(std::max(window.y, 1));
}

// Opacity is 1 at fade_mark, 0.5 after half of title_fade_seconds and 0 from its end on; the clamp
// keeps it there however long the title stays up.
float title_fade_alpha(float fade_mark, float time_processed) {
    return std::clamp((fade_mark - time_processed) / title_fade_seconds + 1.0f, 0.0f, 1.0f);
}

Title_Screen::Title_Screen()
    : Title_Base(title_text),
      attract_state(std::make_shared<Play_State>()),
      attract_room(shipped_room(attract_state.get(), attract_room_file)),
      continue_button(Point2f(0, 0), Point2f(0, 0), Varno::Title_Layout::button_font, Varno::Label{N_("Continue")}),
      stations_button(Point2f(0, 0), Point2f(0, 0), Varno::Title_Layout::button_font, Varno::Label{N_("Stations")}),
      button_renderer(Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1), Color(1, 1, 1, 1),
                      Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)) {
    clock.stop();
    // Continue goes on with the station played last, unless one was named.
    if (!station_named_on_command_line())
        if (const std::optional<Station_Entry> last = last_played_station()) choose_station(*last, true);

    place(title, 0, -30, 800, first_top - 8);
    for (Varno::Text_Button* b :
         {static_cast<Varno::Text_Button*>(&continue_button), static_cast<Varno::Text_Button*>(&play_button),
          static_cast<Varno::Text_Button*>(&stations_button), static_cast<Varno::Text_Button*>(&instructions_button),
          static_cast<Varno::Text_Button*>(&controls_button), static_cast<Varno::Text_Button*>(&assists_button),
          static_cast<Varno::Text_Button*>(&configure_video_button), static_cast<Varno::Text_Button*>(&effects_button),
          static_cast<Varno::Text_Button*>(&music_button), static_cast<Varno::Text_Button*>(&quit_button)})
        b->lend_Renderer(&button_renderer);
    // No instructions screen is shown.
    m_widgets.unlend_Widget(instructions_button);
    // Up and down keep to a column where a row has two buttons.
    m_widgets.set_column_moves(true);
    lay_out();

    // Kept in English and translated as drawn, so a change of language shows at once.
    developers = {N_("Design, code, art and sound: the Pelmora team"),
                  N_("Made with SDL2, SDL_mixer, SDL_ttf, libpng,"), N_("pugixml, OpenGL and the DejaVu fonts")};
    thanks = {N_("everyone who played the station to its end"), N_("the people who make those libraries")};
}

void Title_Screen::lay_out() {
    const Loaded_Progress saved = load_progress();
    const bool has_progress = saved.status == Progress_Status::found;
    // A file kept aside is said until a game is saved again.
    if (has_progress || !saved.note.empty()) progress_note = saved.note;
    std::vector<Varno::Widget*> rows;
    if (has_progress) rows.push_back(&continue_button);
    rows.push_back(&play_button);
    rows.push_back(&stations_button);
    rows.push_back(&controls_button);  // shares its row with the assists
    rows.push_back(&configure_video_button);
    rows.push_back(&effects_button);  // shares its row with the music volume
    rows.push_back(&quit_button);

    // Lent again in this order, which is the order the keys walk them in.
    for (Varno::Widget* w : rows) m_widgets.unlend_Widget(*w);
    m_widgets.unlend_Widget(music_button);
    m_widgets.unlend_Widget(assists_button);
    if (!has_progress) m_widgets.unlend_Widget(continue_button);

    place(*rows[0], column_left, first_top, column_right, first_bottom);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const float top = row_top + row_pitch * float(i - 1);
        const float bottom = top + row_height;
        if (rows[i] == &effects_button) {
            place(effects_button, column_left, top, column_middle - column_gap / 2, bottom);
            place(music_button, column_middle + column_gap / 2, top, column_right, bottom);
        } else if (rows[i] == &controls_button) {
            place(controls_button, column_left, top, column_middle - column_gap / 2, bottom);
            place(assists_button, column_middle + column_gap / 2, top, column_right, bottom);
        } else {
            place(*rows[i], column_left, top, column_right, bottom);
        }
    }
    for (Varno::Widget* w : rows) {
        m_widgets.lend_Widget(*w);
        if (w == &effects_button) m_widgets.lend_Widget(music_button);
        if (w == &controls_button) m_widgets.lend_Widget(assists_button);
    }
}

Point2i Title_Screen::play_button_spot() const {
    const Point2f a = play_button.get_upper_left(), b = play_button.get_lower_right();
    return to_window(Point2f((a.x + b.x) / 2, (a.y + b.y) / 2));
}

void Title_Screen::Continue_Button::on_accept() {
    const Loaded_Progress saved = load_progress();
    if (saved.status == Progress_Status::found)
        Varno::get_Game().push_state(std::make_shared<Play_State>(saved.progress));
}

void Title_Screen::Stations_Button::on_accept() { Varno::get_Game().push_state(std::make_shared<Stations_Screen>()); }

String Title_Screen::station_line() const {
    const Station_Entry& s = current_station();
    // TRANSLATORS: the chosen station's name, then what is wrong with its pack.xml.
    if (!s.problem.empty()) return Varno::format_text(_("Station %1$s: %2$s"), {s.title(), s.problem});
    return s.shipped ? String() : Varno::format_text(_("Station: %s"), s.title());
}

void Title_Screen::new_sky() {
    const Point2i window = window_size();
    Star_Field& stars = get_Star_Field();
    stars.reset({Point2f(0, 0), Point2f(float(window.x / 4), float(window.y / 4))});
    stars.populate(window, title_star_cell_pixels);
}

void Title_Screen::show_screen() {
    const Point2i window = window_size();
    Title_Base::perform_logic();
    Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);

    // Over the Play button, so one click starts a game. A headless run has
    // no pointer to move; the buttons still learn the spot.
    const Point2i spot = title_pointer_spot(window);
    Varno::get_Window().warp_mouse(spot);
    m_widgets.on_mouse_motion(to_virtual(spot));
}

void Title_Screen::on_push() {
    Title_Base::on_push();
    lay_out();
    new_sky();
    if (!game_finished) play_game_sound(Sound::opening);
    play_theme(game_finished ? "music_ending" : "music_title", 0);
    clock.start();
    show_screen();
}

void Title_Screen::on_uncover() {
    Title_Base::on_uncover();
    const Varno::Gamestate popped = Varno::get_Game().popped_state();
    // A game that has just ended shows its ending first; the title's
    // welcome follows when that is closed.
    if (const auto game = std::dynamic_pointer_cast<Play_State>(popped); game && game->has_ended()) {
        play_theme("music_ending", theme_crossfade_seconds);
        Varno::get_Game().push_state(std::make_shared<Ending_State>(*game));
        return;
    }
    // Back from the stations: Continue and the station's name follow the choice.
    if (std::dynamic_pointer_cast<Stations_Screen>(popped)) lay_out();
    // Back from the settings screens: the screen simply goes on. The new
    // sky, the pointer warp, the fade and "opening" greet the end of a game.
    if (std::dynamic_pointer_cast<Varno::Widget_Gamestate>(popped) &&
        !std::dynamic_pointer_cast<Ending_State>(popped)) {
        Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);
        clock.start();
        return;
    }
    lay_out();
    new_sky();
    show_screen();
    if (game_finished) fade_mark = stepper.get_processed();
    play_game_sound(Sound::opening);
    // The title's theme again, after a game or after the ending.
    if (!std::dynamic_pointer_cast<Ending_State>(popped) || !game_finished)
        play_theme("music_title", theme_crossfade_seconds);
    clock.start();
}

void Title_Screen::on_cover() {
    clock.stop();
    Title_Base::on_cover();
}

void Title_Screen::on_pop() {
    clock.stop();
    Title_Base::on_pop();
}

void Title_Screen::perform_logic() {
    Title_Base::perform_logic();
    Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);
    Varno::get_Window().mouse_hide(false);

    const Point2i window = window_size();
    stepper.run(clock.seconds(), [&] {
        // The room behind the title is never shown: the sky turns about the origin.
        get_Star_Field().step(window, title_star_cell_pixels, {{0, 0}, {0, 0}}, attract_room->get_angular_speed());
        return true;
    });
}

void Title_Screen::render_backdrop() {
    Varno::get_Video().set_2d();
    get_Star_Field().draw(title_star_cell_pixels);
    render_title_scene(window_size(), stepper.get_processed());
}

void Title_Screen::render_logo() {
    Varno::Texture& logo = Varno::get_Textures()[logo_texture];
    // Without its picture the name is written in the title font instead.
    const bool drawn = !logo.is_placeholder();
    Color name_color = Varno::get_Colors()["title_text"];
    if (drawn) name_color.a = 0;
    title.set_color(name_color);
    if (!drawn) return;
    // Where the name would be: against the left of its box, in the middle
    // of its height, at a whole multiple of the picture's pixels.
    const Point2i a = to_window(title.get_upper_left()), b = to_window(title.get_lower_right());
    const float box = float(b.y - a.y);
    // Its size is known once it has been drawn; till then, as it is made.
    const Point2i pixels = logo.get_height() > 0 ? Point2i(logo.get_width(), logo.get_height()) : logo_pixels;
    const float scale = std::max(1.0f, std::round(box * logo_height_share / float(pixels.y)));
    const float w = float(pixels.x) * scale, h = float(pixels.y) * scale;
    const float top = std::floor(float(a.y + b.y) / 2 - h / 2);
    Varno::get_Video().set_2d();
    Varno::render_image(logo_texture, Point2f(float(a.x), top), Point2f(float(a.x) + w, top + h), false, Color());
}

void Title_Screen::render() {
    Varno::Video& video = Varno::get_Video();
    render_backdrop();

    Title_Base::render();
    render_logo();

    const float width = title_credits_width(window_size());
    video.set_2d({Point2f(0, 0), Point2f(width, title_credits_height)}, false);
    const Varno::Font& font = Varno::get_Fonts()[credits_font];
    const float f = font.get_text_height();
    const Color white(1, 1, 1, 1);

    // What became of the saved game, in amber along the top, above the name.
    if (!progress_note.empty())
        font.render_text(progress_note, Point2f(width / 2, f * 0.5f), Color(1, 1, 0.8f, 0.4f), 1);
    // The station Continue and Play start, when it is not the game's own.
    if (const String line = station_line(); !line.empty())
        font.render_text(line, Point2f(width / 2, first_top - f - 4),
                         current_station().problem.empty() ? white : Color(1, 1, 0.8f, 0.4f), 1);
    std::vector<String> developer_lines;
    for (const String& line : developers) developer_lines.push_back(_(line));
    font.render_text(lines(_("Developed by:") + "\n", developer_lines, "\n"), Point2f(f, title_credits_height - 5 * f),
                     white, 0);
    if (game_finished)
        // TRANSLATORS: the closing credits' last line: "and" and the second thanks line.
        font.render_text(_("Special Thanks to:") + "\n" + _(thanks[0]) + "\n" +
                             Varno::format_text(_("and %s"), _(thanks[1])),
                         Point2f(width - f, title_credits_height - 4 * f), white, 2);

    const Color black(title_fade_alpha(fade_mark, stepper.get_processed()), 0, 0, 0);
    const Varno::Quadrilateral<Varno::Vertex2f_Color> fade(
        Varno::Vertex2f_Color(Point2f(0, 0), black), Varno::Vertex2f_Color(Point2f(0, title_credits_height), black),
        Varno::Vertex2f_Color(Point2f(width, title_credits_height), black),
        Varno::Vertex2f_Color(Point2f(width, 0), black));
    video.unapply_texture();
    video.set_color(white);
    // Once faded in the quad is fully clear and would change no pixel.
    if (black.a > 0) video.render(fade);

    video.set_2d(get_virtual_window(), true);
}
