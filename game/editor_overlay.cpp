#include "game/editor_overlay.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "engine/renderables.h"
#include "engine/resources.h"
#include "engine/video.h"
#include "entities/entity_base.h"
#include "game/editor.h"
#include "world/room.h"

using Varno::Color;
using Varno::Point2f;
using Varno::String;

namespace {

const char* const overlay_font = "multitude_small";
const char* const notice_font = "multitude";
// Bottom left, clear of the disk counter at the top.
constexpr float overlay_left = 16, overlay_bottom = 752, overlay_padding = 8;
constexpr float notice_centre_x = 683, notice_top = 24, notice_padding = 10;
const Color panel_color(0.65f, 0, 0, 0);
const Color overlay_text_color(1, 1, 1, 1);
const Color saved_color(1, 0.55f, 1, 0.55f);
const Color failed_color(1, 1, 0.45f, 0.4f);

// Numbers as the room file writes them: 3, 2.5.
String number(float v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

String pair_text(float x, float y) { return number(x) + ", " + number(y); }

void draw_panel(float left, float top, float right, float bottom) {
    using Vertex = Varno::Vertex2f_Color;
    Varno::get_Video().unapply_texture();
    Varno::Quadrilateral<Vertex> quad(Vertex(Point2f(left, top), panel_color), Vertex(Point2f(left, bottom), panel_color),
                                      Vertex(Point2f(right, bottom), panel_color),
                                      Vertex(Point2f(right, top), panel_color));
    Varno::get_Video().render(quad);
}

String joined(const std::vector<String>& lines) {
    String text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

}  // namespace

std::vector<String> editor_overlay_lines(const Room& room, const Varno::Point2i* cell, const Entity_Base* selected) {
    std::vector<String> lines;
    lines.push_back("EDITOR (F2 leaves)  Ctrl+Z undo  Ctrl+Y redo  F5 save");
    if (cell) {
        const Varno::Point2i size = room.get_size();
        const bool inside = cell->x >= 0 && cell->y >= 0 && cell->x < size.x && cell->y < size.y;
        const Cell_Kind* kind = room.get_cell(*cell);
        lines.push_back("cell " + std::to_string(cell->x) + ", " + std::to_string(cell->y) + ": " +
                        (kind ? kind->texture_name : String("?")) + (inside ? "" : " (outside the grid)"));
    } else {
        lines.push_back("cell: pointer outside the view");
    }
    if (!selected) {
        lines.push_back("selected: none");
        return lines;
    }
    const Point2f& at = selected->get_position();
    const Point2f& start = selected->get_start_position();
    lines.push_back("selected: " + selected->get_type_name() + " at " + pair_text(at.x, at.y) + " (saved at " +
                    pair_text(start.x, start.y) + ")");
    // The map has no order of its own; sorted keys keep the panel still.
    std::vector<std::pair<String, String>> properties(selected->get_properties().begin(),
                                                      selected->get_properties().end());
    std::sort(properties.begin(), properties.end());
    for (const auto& [key, value] : properties) lines.push_back("  " + key + " = " + value);
    return lines;
}

void draw_editor_overlay(const std::vector<String>& lines) {
    if (lines.empty()) return;
    const Varno::Font& font = Varno::get_Fonts()[overlay_font];
    const String text = joined(lines);
    const float width = font.get_text_width(text);
    const float height = font.get_text_height() * float(lines.size());
    const float overlay_top = overlay_bottom - height;
    draw_panel(overlay_left - overlay_padding, overlay_top - overlay_padding, overlay_left + width + overlay_padding,
               overlay_bottom + overlay_padding);
    font.render_text(text, Point2f(overlay_left, overlay_top), overlay_text_color, 0);
    Varno::get_Video().set_color(Color(1, 1, 1, 1));
}

void draw_save_notice(const Save_Notice& notice, float now) {
    if (notice.shown_at < 0 || notice.text.empty()) return;
    if (now < notice.shown_at || now - notice.shown_at >= save_notice_seconds) return;
    const Varno::Font& font = Varno::get_Fonts()[notice_font];
    const float half = font.get_text_width(notice.text) / 2;
    draw_panel(notice_centre_x - half - notice_padding, notice_top - notice_padding,
               notice_centre_x + half + notice_padding, notice_top + font.get_text_height() + notice_padding);
    font.render_text(notice.text, Point2f(notice_centre_x, notice_top), notice.ok ? saved_color : failed_color, 1);
    Varno::get_Video().set_color(Color(1, 1, 1, 1));
}
