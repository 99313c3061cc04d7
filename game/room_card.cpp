// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "game/room_card.h"

#include "engine/core/i18n.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/video/colors.h"
#include "engine/core/file_ops.h"
#include "engine/video/fonts.h"
#include "engine/video/renderables.h"
#include "engine/video/video.h"
#include "game/ending_state.h"
#include "presentation/hud.h"
#include "presentation/room_view.h"
#include "presentation/zone_look.h"
#include "world/pack_file.h"
#include "world/room.h"

using namespace Varno;

namespace {

const char* const card_title_font = "title";
const char* const card_zone_font = "system_36_800x600";
// Heights in cells: the name, the zone above it, the band behind both.
constexpr float title_cells = 0.9f, zone_cells = 0.42f;
// Cells are turned into pixels at draw time, so the layout follows the zoom. With 50-pixel cells
// the band runs from 80 to 195, and its middle, 137.5, is cut to 137.
constexpr float band_top_cells = 1.6f, band_cells = 2.3f;

// Shades from top to bottom only: the colours pair with the corners by position, which go top
// left, bottom left, bottom right, top right. Two equal colours give a flat fill. A sideways fade
// needs its own draw_quad call, as in render_door_wipe.
void quad(float x0, float y0, float x1, float y1, const Color& top, const Color& bottom) {
    static const std::array<Point2f, 4> no_coordinates{};
    get_Video().draw_quad({Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)}, no_coordinates,
                          {top, bottom, bottom, top}, &Video::no_string());
}

// Scaled to `height` window pixels, with a dark copy under it for the stars.
void shadowed_text(const String& text, const char* font_name, float height, float centre_x, float top, Color color) {
    const Font& font = get_Fonts()[font_name];
    // A font 36 high drawn at height 18 gets scale 0.5. A font that reports no height is drawn
    // unscaled, which avoids a division by zero.
    const float scale = font.get_text_height() > 0 ? height / font.get_text_height() : 1;
    // The measured width is unscaled, so it is scaled before halving: 200 wide at 0.5 around 400
    // starts at 350. Whole pixels keep the glyphs from landing between two.
    const float left = std::trunc(centre_x - font.get_text_width(text) * scale / 2);
    const float shadow = std::max(1.0f, std::trunc(height / 18));
    const Vector3f right(scale, 0, 0), down(0, scale, 0);
    // The dark copy goes first so that the text covers it, and its alpha follows the text's, so
    // both fade together.
    font.render_text(text, Point3f(left + shadow, std::trunc(top) + shadow, 0), right, down,
                     Color(0.85f * color.a, 0, 0, 0), 0);
    font.render_text(text, Point3f(left, std::trunc(top), 0), right, down, color, 0);
}

}  // namespace

// "room_12" becomes "12" and then "Room 12". A bare "room_" is too short to lose its prefix and
// ends as "Room". An empty name stays empty, as each look at the first or last character tests for
// that first.
String title_from_file_name(const String& room_name) {
    String words = room_name.rfind("room_", 0) == 0 && room_name.size() > 5 ? room_name.substr(5) : room_name;
    std::replace(words.begin(), words.end(), '_', ' ');
    while (!words.empty() && words.back() == ' ') words.pop_back();
    // A name that starts with a digit would read as a bare number. This comes before the capital
    // is set, so the first letter of a translated pattern is raised too. The cast is needed
    // because isdigit is undefined for negative char values.
    if (!words.empty() && std::isdigit(static_cast<unsigned char>(words[0])))
        words = Varno::format_text(_("Room %s"), words);
    if (!words.empty()) words[0] = char(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

String room_title(const Room& room) {
    const String given = room.room_property("title");
    // Only a title given in the room is looked up for translation, under a key such as
    // "room_gate_yard title". The title made from the file name is returned as it is.
    return given.empty() ? title_from_file_name(room.get_name()) : Varno::tr_room(room.get_name() + " title", given);
}

// The zones' names are kept with their looks, once.
String zone_title(const String& zone_id) {
    const Zone_Look* look = find_zone_look(zone_id);
    return look ? _(look->title) : zone_id;
}

float Room_Card::opacity(float now) const {
    if (shown_at < 0 || title.empty()) return 0;
    const float t = now - shown_at;
    if (t < 0 || t >= room_card_seconds) return 0;
    // The smaller of the two ramps wins and is cut to 1. At 0.125 s the fade-in gives 0.5; at 1 s
    // the ramps give 4 and 2, so 1; at 1.75 s the fade-out gives 0.5.
    return std::clamp(std::min(t / room_card_fade_in, (room_card_seconds - t) / room_card_fade_out), 0.0f, 1.0f);
}

void render_room_card(const Room_Card& card, float now, const std::array<float, 4>& viewport) {
    const float opacity = card.opacity(now);
    if (opacity <= 0) return;
    const float x0 = viewport[0], y0 = viewport[1], x1 = viewport[2], y1 = viewport[3];
    const Scoped_View_2D keep_view;
    Video& video = get_Video();
    // From here on coordinates count from the viewport's own corner, 0 to w across, wherever the
    // viewport lies in the window.
    video.set_2d_view({{0, 0}, {x1 - x0, y1 - y0}},
                      {{std::trunc(x0), std::trunc(y0)}, {std::trunc(x1), std::trunc(y1)}}, false);
    video.unapply_texture();
    video.set_color(Color());
    const float p = float(current_cell_pixels());
    const float w = x1 - x0, middle = w / 2;
    // A band that darkens toward its middle, so the name reads over any room.
    const float band_top = std::trunc(p * band_top_cells), band_bottom = std::trunc(band_top + p * band_cells);
    const float band_middle = std::trunc((band_top + band_bottom) / 2);
    // Every alpha on the card is multiplied by the opacity, so the band, rule and texts fade as
    // one. A new part must do the same.
    const Color clear(0, 0, 0, 0), dark(0.55f * opacity, 0.02f, 0.03f, 0.08f);
    // Both halves meet at the same whole pixel, so there is no gap or doubled row where the band
    // is darkest.
    quad(0, band_top, w, band_middle, clear, dark);
    quad(0, band_middle, w, band_bottom, dark, clear);

    // This is a running position that each part moves down. With 50-pixel cells the zone starts at
    // 97.5, the rule at 122.5 and the name at 130.5. Without a zone the rule and name move up by
    // 25.
    float top = band_top + p * 0.35f;
    if (!card.zone.empty()) {
        String zone = card.zone;
        // Works on single bytes, so a letter stored in several bytes is not raised as a whole.
        for (char& c : zone) c = char(std::toupper(static_cast<unsigned char>(c)));
        Color amber(opacity, 1.0f, 0.78f, 0.36f);
        shadowed_text(zone, card_zone_font, p * zone_cells, middle, top, amber);
        top += p * (zone_cells + 0.08f);
    }
    // A thin rule between the zone and the name, as wide as a few cells.
    const float rule = std::max(1.0f, std::trunc(p / 16));
    quad(std::trunc(middle - p * 2), std::trunc(top), std::trunc(middle + p * 2), std::trunc(top) + rule,
         Color(0.7f * opacity, 1.0f, 0.78f, 0.36f), Color(0.7f * opacity, 1.0f, 0.78f, 0.36f));
    top += rule + p * 0.1f;
    Color light = get_Colors()["title_text"];
    // Multiplied, not set, to keep the palette colour's own alpha. It is a copy, so the palette
    // stays unchanged.
    light.a *= opacity;
    shadowed_text(card.title, card_title_font, p * title_cells, middle, top, light);
}

// Half way through, at 0.175 s, a quarter is still covered. Times past the end are clamped and
// give 0, so the caller may go on asking.
float door_wipe_cover(float elapsed) {
    if (elapsed < 0) return 0;  // no door passed yet
    const float t = std::clamp(elapsed / door_wipe_seconds, 0.0f, 1.0f);
    // Quick at first, easing out at the far side.
    return (1 - t) * (1 - t);
}

void render_door_wipe(float elapsed, bool from_left, const std::array<float, 4>& viewport) {
    const float cover = door_wipe_cover(elapsed);
    if (cover <= 0) return;
    const float x0 = viewport[0], y0 = viewport[1], x1 = viewport[2], y1 = viewport[3];
    const Scoped_View_2D keep_view;
    Video& video = get_Video();
    video.set_2d_view({{0, 0}, {x1 - x0, y1 - y0}},
                      {{std::trunc(x0), std::trunc(y0)}, {std::trunc(x1), std::trunc(y1)}}, false);
    video.unapply_texture();
    video.set_color(Color());
    const float w = x1 - x0, h = y1 - y0;
    // A soft edge a cell and a half wide leads the black.
    const float edge = float(current_cell_pixels()) * 1.5f;
    // The edge is added to the width so that at cover 1 the solid black fills the whole view, with
    // the soft edge just outside it. For a width of 800, an edge of 60 and cover 0.25 this is 215:
    // the fade spans 585 to 645 and black the rest, or mirrored, black to 155 and the fade to 215.
    const float covered = std::trunc((w + edge) * cover);
    const Color black(1, 0, 0, 0), clear(0, 0, 0, 0);
    if (from_left) {
        // Opens toward the right: the black keeps the right-hand side.
        const float left = w - covered;
        // Once less than the edge's width is covered, this solid part lies wholly outside the view
        // and only the fade is seen.
        quad(left + edge, 0, w, h, black, black);
        static const std::array<Point2f, 4> none{};
        video.draw_quad({Point2f(left, 0), Point2f(left, h), Point2f(left + edge, h), Point2f(left + edge, 0)}, none,
                        {clear, clear, black, black}, &Video::no_string());
    } else {
        const float right = covered;
        quad(0, 0, right - edge, h, black, black);
        static const std::array<Point2f, 4> none{};
        video.draw_quad({Point2f(right - edge, 0), Point2f(right - edge, h), Point2f(right, h), Point2f(right, 0)},
                        none, {black, black, clear, clear}, &Video::no_string());
    }
}

// The total is raised to the number seen, so 12 seen with 10 counted reads "12 of 12". The
// numbered places let a translation change their order.
String progress_summary(int rooms_seen, int rooms_total, std::size_t disks, float seconds_played, int deaths) {
    // TRANSLATORS: the pause menu's note on the game so far.
    return Varno::format_text(_("Rooms seen %1$s of %2$s    Disks %3$s of %4$s\nTime %5$s    Deaths %6$s"),
                              {std::to_string(rooms_seen), std::to_string(std::max(rooms_total, rooms_seen)),
                               std::to_string(disks), std::to_string(disk_counter_slots),
                               played_time_text(seconds_played), std::to_string(deaths)});
}

int count_station_rooms() {
    namespace fs = std::filesystem;
    // A set, so a room file of the same name in both folders counts once.
    std::set<String> names;
    std::vector<String> dirs{File_Ops::rooms_dir()};
    const String written = File_Ops::rooms_write_dir();
    if (!written.empty() && written != dirs[0]) dirs.push_back(written);
    for (const String& dir : dirs) {
        // With an error code the iterator does not throw: a folder that cannot be opened adds
        // nothing, and a failure part way keeps the names found so far. Each folder starts with a
        // fresh code, so one failure does not stop the next.
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& path = it->path();
            if (path.extension() != ".xml" || path.filename() == "template.xml" || path.filename() == pack_file_name)
                continue;
            names.insert(path.filename().string());
        }
    }
    return int(names.size());
}
