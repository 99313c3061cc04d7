// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/stations_screen.h"

#include <algorithm>

#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/game.h"
#include "engine/core/i18n.h"
#include "engine/video/renderables.h"
#include "engine/core/resources.h"
#include "engine/video/textures.h"
#include "engine/video/video.h"
#include "engine/core/warnings.h"
#include "entities/player.h"
#include "game/ending_state.h"
#include "game/packs.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/station_preview.h"
#include "presentation/room_view.h"
#include "world/room.h"

using Varno::Color;
using Varno::Point2f;
using Varno::String;

namespace {

constexpr const char* heading_font = "system_36_800x600";
constexpr const char* row_font = "multitude_native";
constexpr const char* button_font = "system_36_800x600";
constexpr float list_left = 40, list_right = 760;
// Rows stand 4 units apart. With five to a page the last one runs from 96 + 4 * 88 = 448 to 532,
// which leaves 8 units above the buttons at 540. A taller row, a wider pitch or a larger
// rows_per_page has to keep within that.
constexpr float first_row_top = 96, row_height = 84, row_pitch = 88;
constexpr float thumb_inset = 6;
// A thumbnail shows the first view of a room: 21 x 12 cells.
constexpr float thumb_height = row_height - 2 * thumb_inset;
// A height of 84 - 12 = 72 gives a width of 126, so a room view of 21 x 12 cells fills the
// thumbnail without being stretched.
constexpr float thumb_width = thumb_height * 21.0f / 12.0f;
constexpr float buttons_top = 540, buttons_bottom = 584;
enum Which { more = -1, make_new = -2, back = -3 };

// As much of a line as fits `width` in `font`, with "..." when cut.
String fitted_to(const Varno::Font& font, const String& text, float width) {
    // The printable form is the one measured, since it is also the one drawn. Characters go from
    // the end until the rest fits together with its dots. When not even one character fits, the
    // result is "..." alone.
    String shown = Varno::printable(text);
    if (font.get_text_width(shown) <= width) return shown;
    while (!shown.empty() && font.get_text_width(shown + "...") > width) shown.pop_back();
    return shown + "...";
}

// A path in the player's data folder is said from there: the row is narrow.
String short_paths(const String& text) {
    // The folder is looked for with its "/" behind it, so a folder whose name merely begins the
    // same is left whole. With a data folder of /home/u/game, "/home/u/game/packs/a/pack.xml"
    // becomes "packs/a/pack.xml".
    const String data = Varno::File_Ops::user_data_dir();
    // Without this the search would be for a bare "/", and every slash in the text would be
    // erased.
    if (data.empty()) return text;
    String out = text;
    for (std::size_t at = out.find(data + "/"); at != String::npos; at = out.find(data + "/", at))
        out.erase(at, data.size() + 1);
    return out;
}

}  // namespace

String station_progress_line(const Station_Entry& station, int rooms) {
    const String path = station_progress_path(station);
    // An empty path has two meanings. The shipped station or one with a pack.xml could keep
    // progress, so it counts as not started; a bare folder of rooms never keeps any.
    if (path.empty()) return station.shipped || station.has_pack ? _("Not started") : _("Keeps no progress");
    if (!Varno::File_Ops::file_exists(path)) return _("Not started");
    const Varno::File_Read::Result file =
        Varno::File_Read::read(path, Varno::File_Read::max_list_bytes, "a progress file");
    Progress p;
    String error;
    // The text is parsed only when the read went well. A file that could not be read and one that
    // could not be parsed give the same line.
    if (!file.ok() || !parse_progress(file.text, p, error))
        return Varno::format_text(_("Its saved game cannot be read: %s"), path);
    // TRANSLATORS: a station's progress: rooms seen, of how many, disks taken and the time played.
    return Varno::format_text(_("Going on: rooms seen %1$s of %2$s, disks %3$s, %4$s"),
                              {std::to_string(std::min<int>(int(p.seen.size()), std::max(rooms, 1))),
                               std::to_string(std::max<int>(rooms, int(p.seen.size()))),
                               std::to_string(p.collected.size()), played_time_text(p.seconds_played)});
}

// The slot is a place on the page, from 0 to 4, and not a station's index. The same five buttons
// serve all pages, and the station is worked out from the page each time it is needed.
Stations_Screen::Row_Button::Row_Button(Stations_Screen& screen_, std::size_t slot_)
    : Text_Button(Point2f(list_left, first_row_top + row_pitch * float(slot_)),
                  Point2f(list_right, first_row_top + row_pitch * float(slot_) + row_height), row_font, ""),
      screen(screen_),
      slot(slot_) {}

// On page 1, slot 2 stands for station 1 * 5 + 2 = 7.
void Stations_Screen::Row_Button::on_accept() { screen.choose(std::size_t(screen.page) * rows_per_page + slot); }

void Stations_Screen::Row_Button::render_content() {
    const std::size_t index = std::size_t(screen.page) * rows_per_page + slot;
    if (index >= screen.stations.size()) return;
    const Station_Entry& s = screen.stations[index];
    const Point2f ul = get_upper_left(), lr = get_lower_right();
    screen.draw_thumbnail(index, Point2f(ul.x + thumb_inset, ul.y + thumb_inset),
                          Point2f(ul.x + thumb_inset + thumb_width, lr.y - thumb_inset));
    const Varno::Font& font = Varno::get_Fonts()[row_font];
    const float f = font.get_text_height();
    // The text starts right of the thumbnail: 40 + 12 + 126 + 10 = 188. That leaves 760 - 188 - 6
    // = 566 units for a line.
    const float x = ul.x + 2 * thumb_inset + thumb_width + 10;
    const Color text = get_Renderer() ? get_Renderer()->text_color(get_look()) : Color();
    const Color amber(1, 1, 0.8f, 0.4f);
    const bool current = s.dir == current_station().dir && s.shipped == current_station().shipped;
    const float width = lr.x - x - thumb_inset;
    // The title may take only four fifths of the width, so that a long one is cut before it pushes
    // the "(chosen)" mark out of the row.
    font.render_text(fitted_to(font, s.title(), width * 0.8f) + (current ? "  " + _("(chosen)") : String()),
                     Point2f(x, ul.y + 8), text, 0);
    // Splits the details at line breaks. A search that finds none is brought back to the text's
    // length, so the last piece ends there and the next start, one past the end, stops the loop.
    // For "a\nb" the starts are 0, 2 and 4.
    const std::vector<String> lines = [&] {
        std::vector<String> out;
        std::size_t start = 0;
        const String& d = screen.details[index];
        while (start <= d.size()) {
            const std::size_t nl = std::min(d.find('\n', start), d.size());
            out.push_back(d.substr(start, nl - start));
            start = nl + 1;
        }
        return out;
    }();
    // Two lines are all the row has height for. Any further lines, as from a problem told over
    // several, stay undrawn, though row_text still gives them.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
        font.render_text(fitted_to(font, lines[i], width), Point2f(x, ul.y + 8 + f * float(i + 1) * 1.1f),
                         s.problem.empty() ? text : amber, 0);
}

Stations_Screen::Action_Button::Action_Button(const Point2f& ul, const Point2f& lr, const char* text,
                                              Stations_Screen& screen_, int which_)
    : Text_Button(ul, lr, button_font, Varno::Label{text}), screen(screen_), which(which_) {}

void Stations_Screen::Action_Button::on_accept() {
    switch (which) {
    case more: screen.next_page(); break;
    case make_new: screen.new_station(); break;
    default: screen.close(); break;
    }
}

// The buttons are handed this screen while it is still being built. That works because they only
// store the reference and use it when drawn or pressed.
Stations_Screen::Stations_Screen()
    : stations(list_stations()),
      heading(Point2f(0, 16), Point2f(800, 64), heading_font, Varno::Label{N_("Stations")},
              Varno::get_Colors()["title_text"], false, 1),
      notice(Point2f(40, 64), Point2f(760, 92), row_font, "", Color(1, 1, 0.8f, 0.4f), false, 1),
      more_button(Point2f(40, buttons_top), Point2f(260, buttons_bottom), N_("More"), *this, more),
      new_button(Point2f(280, buttons_top), Point2f(540, buttons_bottom), N_("New station"), *this, make_new),
      back_button(Point2f(560, buttons_top), Point2f(760, buttons_bottom), N_("Back"), *this, back),
      button_look(Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1), Color(1, 1, 1, 1),
                  Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)) {
    heading.set_vertical_justification(1);
    notice.set_vertical_justification(1);
    // The details are made once, in the order of the stations, and not refreshed while the screen
    // is open. For a station with a problem its progress file is not looked at.
    for (const Station_Entry& s : stations) {
        const int count = station_room_count(s);
        // TRANSLATORS: a station's author, then its number of rooms.
        String line =
            Varno::format_text(count == 1 ? _("by %1$s, %2$s room") : _("by %1$s, %2$s rooms"),
                               {s.pack.author.empty() ? _("an unnamed author") : s.pack.author, std::to_string(count)});
        line += "\n" + (s.problem.empty() ? station_progress_line(s, count)
                                          : Varno::format_text(_("Cannot be played: %s"), short_paths(s.problem)));
        details.push_back(line);
    }
    // These four run beside stations and details under the same index. Rooms and pictures are
    // filled in only when a row is first drawn, so opening the screen loads none of them.
    rooms.resize(stations.size());
    views.resize(stations.size());
    room_tried.resize(stations.size(), false);
    previews.resize(stations.size());
    // The heading and notice are lent once, here. show_page takes back only the buttons, so these
    // two stay through every change of page.
    m_widgets.lend_Widget(heading);
    m_widgets.lend_Widget(notice);
    // All five are made even when there are fewer stations; show_page lends only those that have
    // one to show.
    for (std::size_t i = 0; i < std::size_t(rows_per_page); ++i) {
        row_buttons.push_back(std::make_unique<Row_Button>(*this, i));
        row_buttons.back()->lend_Renderer(&button_look);
    }
    for (Action_Button* b : {&more_button, &new_button, &back_button}) b->lend_Renderer(&button_look);
    // Comes last, since it needs the finished row buttons.
    show_page();
}

Stations_Screen::~Stations_Screen() {
    // The pictures are the screen's: they go with it.
    for (const Preview& p : previews)
        if (!p.texture.empty()) Varno::get_Textures().forget(p.texture);
}

void Stations_Screen::show_page() {
    // Everything is taken back before the new page is lent, so no button is lent twice. On the
    // first call none has been lent yet, so taking back an unlent one has to be harmless.
    for (auto& b : row_buttons) m_widgets.unlend_Widget(*b);
    for (Action_Button* b : {&more_button, &new_button, &back_button}) m_widgets.unlend_Widget(*b);
    const std::size_t first = std::size_t(page) * rows_per_page;
    for (std::size_t i = 0; i < row_buttons.size(); ++i)
        if (first + i < stations.size()) m_widgets.lend_Widget(*row_buttons[i]);
    // Five stations fill one page and need no button; the sixth brings it.
    if (stations.size() > std::size_t(rows_per_page)) m_widgets.lend_Widget(more_button);
    // A new station needs the player's data folder to live in.
    if (!Packs::packs_dir().empty()) m_widgets.lend_Widget(new_button);
    m_widgets.lend_Widget(back_button);
    // The buttons are kept from page to page and with them their chosen mark, such as that of the
    // "More" just pressed. It is cleared on all before the first row gets it.
    for (Varno::Widget* w : m_widgets.get_widgets()) w->set_chosen(false);
    if (first < stations.size()) row_buttons[0]->set_chosen(true);
}

// The row counts from the top of the current page, while choose, preview_texture and the other
// index takers count through the whole list. On page 1, row 0 is station 5.
String Stations_Screen::row_text(std::size_t row) const {
    const std::size_t index = std::size_t(page) * rows_per_page + row;
    if (index >= stations.size()) return String();
    return stations[index].title() + "\n" + details[index];
}

void Stations_Screen::choose(std::size_t index) {
    if (index >= stations.size()) return;
    const Station_Entry& s = stations[index];
    // A refused station leaves the screen open and the current station as it was; only the notice
    // changes.
    if (!s.problem.empty()) {
        tell(Varno::format_text(_("Cannot be played: %s"), s.problem));
        return;
    }
    Varno::play_menu_sound(Varno::Menu_Sound::select);
    choose_station(s, true);
    close();
}

void Stations_Screen::new_station() {
    const String packs = Packs::packs_dir();
    const String id = free_station_id();
    if (packs.empty() || id.empty()) {
        tell(Varno::format_text(_("No new station: there is no free name in %s"), packs));
        return;
    }
    // The digits of an id start at position 11, after "my-station-". So "my-station-2" is named
    // "My Station 2", and "my-station", with 10 characters, gets no number.
    const String number = id.size() > 11 ? " " + id.substr(11) : String();
    String problem;
    if (!make_station(packs + "/" + id, id, "My Station" + number, problem)) {
        // The log gets the whole problem; the notice may shorten its paths and cut its end.
        Varno::warn("cannot make a new station: " + problem);
        tell(Varno::format_text(_("No new station: %s"), problem));
        return;
    }
    // The entry is read back from the files just written, as for any other station folder. It must
    // be the current station before the game is made, because new games start in the current
    // station's first room.
    const Station_Entry made = station_in(packs + "/" + id);
    choose_station(made, true);
    close();
    // Straight into its first room, with the editor on.
    auto game = std::make_shared<Play_State>();
    game->start_editing();
    Varno::get_Game().push_state(game);
}

// Paths are shortened before the line is fitted to its 720 units, so characters are cut only when
// the short form is still too long.
void Stations_Screen::tell(const String& line) {
    // One line between the heading and the list: a long path would wrap over both.
    notice.set_text(fitted_to(Varno::get_Fonts()[row_font], short_paths(line), list_right - list_left));
}

void Stations_Screen::next_page() {
    // Rounds up: 11 stations make (11 + 4) / 5 = 3 pages, and page 2 is followed by page 0. With
    // no stations there are 0 pages, and the test below keeps the remainder from dividing by zero.
    const int pages = int((stations.size() + rows_per_page - 1) / rows_per_page);
    page = pages > 0 ? (page + 1) % pages : 0;
    show_page();
}

std::shared_ptr<Room> Stations_Screen::first_room(std::size_t index) {
    if (index >= stations.size()) return nullptr;
    if (room_tried[index]) return rooms[index];
    // Marked before the attempt, so a station without a usable first room is tried once and not
    // again at every frame.
    room_tried[index] = true;
    const Station_Entry& s = stations[index];
    if (!s.problem.empty()) return nullptr;
    // Read from that station's folder alone (the shipped one with the
    // player's edited copies), whichever station is chosen now.
    const String station = Varno::File_Ops::station_dir();
    const bool writable = Varno::File_Ops::station_writable();
    // The room search is shared by the whole game, so it is only borrowed here, and without leave
    // to write. There must be no return between this and the call that puts it back, or the game
    // would go on reading this station's rooms.
    Varno::File_Ops::set_station_dir(s.shipped ? String() : s.dir, false);
    if (room_file_exists(s.start_room())) {
        auto room = std::make_shared<Room>(nullptr, s.start_room() + ".xml", s.start_door());
        room->enter(nullptr);
        rooms[index] = room;
        // The view is given a bare pointer to the room, so the room has to be kept in rooms for as
        // long as its view is used.
        views[index] = std::make_shared<Room_View>(room.get());
    }
    Varno::File_Ops::set_station_dir(station, writable);
    return rooms[index];
}

String Stations_Screen::preview_texture(std::size_t index) const {
    return index < previews.size() ? previews[index].texture : String();
}

bool Stations_Screen::preview(std::size_t index, const Varno::Point2i& pixels) {
    if (index >= stations.size()) return false;
    Preview& p = previews[index];
    // The answer is settled by the first call: an empty texture name means there is no picture.
    // The size asked for counts only then, and later calls do not read or shrink it again.
    if (p.tried) return !p.texture.empty();
    p.tried = true;
    const Station_Entry& s = stations[index];
    if (!s.problem.empty()) return false;
    // One that cannot be used shows the first room; --check-rooms says why.
    const Station_Preview::Read read = Station_Preview::read(s.dir);
    if (!read.usable()) return false;
    Varno::Png_Picture shown = Station_Preview::shrunk_for(read.picture, pixels.x, pixels.y);
    // The size kept is that of the shrunk picture; draw_thumbnail needs it for the proportions.
    p.width = shown.width;
    p.height = shown.height;
    // The name carries the picture's path, so that stations do not share a texture. The destructor
    // forgets the texture by this same name.
    p.texture = "station picture " + read.path;
    Varno::get_Textures().hold_picture(p.texture, shown.width, shown.height, std::move(shown.rgba));
    return true;
}

void Stations_Screen::draw_thumbnail(std::size_t index, const Point2f& ul, const Point2f& lr) {
    Varno::Video& video = Varno::get_Video();
    const auto plate = [&] {
        const Color dark(0.6f, 0, 0, 0);
        video.unapply_texture();
        video.set_color(Color());
        video.render(Varno::Quadrilateral<Varno::Vertex2f_Color>(Varno::Vertex2f_Color(ul, dark),
                                                                 Varno::Vertex2f_Color(Point2f(ul.x, lr.y), dark),
                                                                 Varno::Vertex2f_Color(lr, dark),
                                                                 Varno::Vertex2f_Color(Point2f(lr.x, ul.y), dark)));
    };
    // The corners in window pixels serve both ways of drawing: they set how finely the picture is
    // kept, and where the room view is put.
    const Varno::Point2i a = to_window(ul), b = to_window(lr);
    // At least one pixel each way is asked for, even when the window is so small that the corners
    // fall together.
    if (preview(index, Varno::Point2i(std::max(1, b.x - a.x), std::max(1, b.y - a.y)))) {
        // The whole picture, as large as the plate holds, in its middle.
        const Preview& p = previews[index];
        // The smaller of the two scales lets the whole picture fit. A square of 100 x 100 in 126 x
        // 72 is scaled by 0.72 to 72 x 72 and stands 27 units in from either side.
        const float scale = std::min((lr.x - ul.x) / float(p.width), (lr.y - ul.y) / float(p.height));
        const float w = float(p.width) * scale, h = float(p.height) * scale;
        const float x0 = (ul.x + lr.x - w) / 2, y0 = (ul.y + lr.y - h) / 2;
        // The plate goes first: it lies under the picture, and drawing it takes off any applied
        // texture.
        plate();
        video.apply_texture(Varno::get_Textures()[p.texture]);
        video.render(
            Varno::Quadrilateral<Varno::Vertex2f_Texture>(Varno::Vertex2f_Texture(Point2f(x0, y0), Point2f(0, 0)),
                                                          Varno::Vertex2f_Texture(Point2f(x0, y0 + h), Point2f(0, 1)),
                                                          Varno::Vertex2f_Texture(Point2f(x0 + w, y0 + h),
                                                                                  Point2f(1, 1)),
                                                          Varno::Vertex2f_Texture(Point2f(x0 + w, y0), Point2f(1, 0))));
        video.unapply_texture();
        return;
    }
    const std::shared_ptr<Room> room = first_room(index);
    const std::shared_ptr<Room_View> view = room ? views[index] : nullptr;
    if (!room || !view || !room->get_player()) {
        // No room to show: a dark plate where it would be.
        plate();
        return;
    }
    const auto& pl = room->get_player();
    // The camera follows the middle of the player, who stands where a new game would begin.
    view->update_camera(pl->get_position() + pl->get_size() * 0.5f, current_cell_pixels());
    view->render({Point2f(0, 0), Point2f(float(view_width_cells), float(view_height_cells))},
                 {float(a.x), float(a.y), float(b.x), float(b.y)});
    // The view was drawn in window pixels. This brings back the virtual window, in which the row's
    // text and the other widgets are placed.
    video.set_2d(get_virtual_window(), get_keep_aspect());
}
