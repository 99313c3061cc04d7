// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/editor_overlay.h"

#include "engine/core/i18n.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <locale>
#include <sstream>

#include "engine/video/renderables.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "entities/entity_base.h"
#include "game/editor.h"
#include "game/editor_properties.h"
#include "presentation/view_painter.h"
#include "presentation/room_view.h"
#include "presentation/sprite.h"
#include "presentation/zone_look.h"
#include "world/cell_kind.h"
#include "world/entity_factory.h"
#include "world/room.h"

using Varno::Color;
using Varno::Point2f;
using Varno::Rect2f;
using Varno::String;

namespace {

// Draws the room editor's text panels, notice, help, outlines, palette strip and room map over the
// picture already on screen. Text is first gathered into lines, then measured and drawn in text
// pixels, and its edges are handed back in window pixels so that the help and the notice can be
// placed around it. Palette and map drawing each have a matching function that turns a pointer
// position back into a slot or a cell, and both sides must use the same geometry. The drawing
// functions that change the view put the caller's back before returning. Two caches outlive a
// call: the palette's pictures and the map's blocks.
const char* const overlay_font = "multitude_small";
const char* const notice_font = "multitude";
// Bottom left, clear of the disk counter at the top; in text pixels (below).
constexpr float overlay_left = 16, overlay_bottom_margin = 16, overlay_padding = 8;
constexpr float notice_offset_top = 24, notice_padding = 10;
// The play screen's virtual height: text pixels grow by whole steps of it.
constexpr float virtual_screen_height = 768;
// Opacity comes first in these colours, then red, green and blue, so this is a black that lets
// about a third of the picture through.
const Color panel_color(0.65f, 0, 0, 0);
const Color overlay_text_color(1, 1, 1, 1);
const Color help_key_color(1, 1, 0.85f, 0.4f);
const Color saved_color(1, 0.55f, 1, 0.55f);
const Color failed_color(1, 1, 0.45f, 0.4f);

// Numbers as the room file writes them: 3, 2.5.
String number(float v) {
    // The classic locale keeps the point as decimal sign and leaves out digit grouping, whatever
    // language the game runs in.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

String pair_text(float x, float y) { return number(x) + ", " + number(y); }

// Coordinates are in the units of whatever view is set. The texture is dropped first, or the quad
// would be drawn with the last one bound.
void draw_panel(float left, float top, float right, float bottom) {
    using Vertex = Varno::Vertex2f_Color;
    Varno::get_Video().unapply_texture();
    Varno::Quadrilateral<Vertex> quad(Vertex(Point2f(left, top), panel_color),
                                      Vertex(Point2f(left, bottom), panel_color),
                                      Vertex(Point2f(right, bottom), panel_color),
                                      Vertex(Point2f(right, top), panel_color));
    Varno::get_Video().render(quad);
}

String joined(const std::vector<String>& lines) {
    String text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// Text without a newline, even an empty one, counts as one line; "a\nb" counts as two.
std::size_t line_count(const String& text) { return 1 + std::size_t(std::count(text.begin(), text.end(), '\n')); }

// Small text scaled by a fraction loses strokes, so the panel and the notice
// are drawn in whole pixels (times a whole zoom on big screens), placed by
// the viewport the caller set but clipped only by the window: in a small view
// a wide panel runs into the border instead of being cut off. The caller's
// view comes back afterwards.
class Text_Pixel_View {
public:
    // The caller's view is stored before the body replaces it, since the destructor needs it.
    // Drawing must happen while this object lives, in coordinates that start at the window's
    // corner, so callers add origin themselves.
    Text_Pixel_View() : saved(Varno::get_Video().get_view()) {
        const Varno::Rect2f& vp = saved.viewport;
        const float h = vp.height();
        // Rounds to the nearest whole step, never below 1: a viewport 1080 high gives floor(1.41 +
        // 0.5) = 1, one 1440 high gives floor(1.88 + 0.5) = 2, and one 300 high is lifted from 0
        // to 1.
        zoom = std::max(1.0f, std::floor(h / virtual_screen_height + 0.5f));
        origin = Point2f(std::floor(vp.upper_left().x / zoom), std::floor(vp.upper_left().y / zoom));
        size = Point2f(std::floor(vp.width() / zoom), std::floor(h / zoom));
        const Point2f window(float(Varno::Window::g_screen_size.x), float(Varno::Window::g_screen_size.y));
        // The camera is the window divided by zoom while the viewport is the whole window, so one
        // unit covers zoom window pixels. At zoom 2 a 2560 by 1440 window is 1280 by 720 units.
        Varno::get_Video().set_2d_view({{0, 0}, Point2f(window.x / zoom, window.y / zoom)}, {{0, 0}, window}, false);
    }
    // Runs on every way out of the drawing function. The colour goes back to plain white so that
    // the text's colour does not tint what is drawn next.
    ~Text_Pixel_View() {
        Varno::get_Video().set_2d_view(saved.camera, saved.viewport, false);
        Varno::get_Video().set_color(Color(1, 1, 1, 1));
    }
    // A copy would restore the view a second time, perhaps after someone else had set another.
    Text_Pixel_View(const Text_Pixel_View&) = delete;
    Text_Pixel_View& operator=(const Text_Pixel_View&) = delete;

    Point2f origin;  // the viewport's upper-left corner, in text pixels
    Point2f size;    // the viewport's size, in text pixels
    float zoom = 1;  // window pixels a text pixel

private:
    Varno::View_2D saved;
};

}  // namespace

// Builds text only and draws nothing. The three lines from extras come first, then the cell, the
// selection with its properties, and the doors if there are any. One entry may span several screen
// lines, so the size of the result is not the panel's line count.
std::vector<String> editor_overlay_lines(const Room& room, const Varno::Point2i* cell, const Entity_Base* selected,
                                         const Overlay_Extras& extras) {
    std::vector<String> lines;
    lines.push_back(extras.mode);
    lines.push_back(extras.click);
    lines.push_back(extras.palette);
    if (cell) {
        const Varno::Point2i size = room.get_size();
        const bool inside = cell->x >= 0 && cell->y >= 0 && cell->x < size.x && cell->y < size.y;
        // The cell is looked up even outside the grid, and a null kind is shown as "?".
        const Cell_Kind* kind = room.get_cell(*cell);
        lines.push_back(
            Varno::format_text(inside ? _("cell %1$s, %2$s: %3$s") : _("cell %1$s, %2$s: %3$s (outside the grid)"),
                               {std::to_string(cell->x), std::to_string(cell->y),
                                kind ? kind->texture_name : String("?")}));
    } else {
        lines.push_back(_("cell: pointer outside the view"));
    }
    if (!selected) {
        lines.push_back(_("selected: none"));
    } else {
        // Both places are shown because an entity may have moved since the room began: the first
        // is where it stands now, the second is the one labelled as saved.
        const Point2f& at = selected->get_position();
        const Point2f& start = selected->get_start_position();
        lines.push_back(
            Varno::format_text(_("selected: %1$s at %2$s (saved at %3$s)  PgUp/PgDn row, Enter types, , . steps"),
                               {selected->get_type_name(), pair_text(at.x, at.y), pair_text(start.x, start.y)}));
        // The marked row is an index into this list, so whoever changes property_row must count in
        // the order of property_rows. An index past the end marks nothing.
        const std::vector<String> rows = property_rows(*selected);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& p = selected->get_properties();
            const auto it = p.find(rows[i]);
            const String mark = i == extras.property_row ? "> " : "  ";
            // property_rows also offers keys the entity does not hold, so a missing entry is
            // normal here and still takes a row.
            if (it == p.end()) {
                lines.push_back(mark + Varno::format_text(_("%s: (not set)"), rows[i]));
                continue;
            }
            // Continuation lines of a long message stay under their key.
            String shown;
            // The value "ab\ncd" becomes "ab" and, on the next screen line, "cd" after six spaces.
            for (char c : it->second) shown += c == '\n' ? String("\n      ") : String(1, c);
            lines.push_back(mark + rows[i] + " = " + shown);
        }
    }
    if (!extras.doors.empty()) {
        lines.push_back(Varno::format_text(_("doors of %s:"), room.get_name()));
        for (const auto& d : extras.doors) lines.push_back("  " + d);
    }
    return lines;
}

// With no lines it returns the window's height, as if a panel without height lay at the lower
// edge, and leaves box untouched. Otherwise all layout is in text pixels and is multiplied by zoom
// only on the way out.
float draw_editor_overlay(const std::vector<String>& lines, bool on_right, Overlay_Box* box) {
    if (lines.empty()) return float(Varno::Window::g_screen_size.y);
    const Text_Pixel_View view;
    const Varno::Font& font = Varno::get_Fonts()[overlay_font];
    const String text = joined(lines);
    const float width = font.get_text_width(text);
    // A property value may hold newlines of its own.
    const float height = font.get_text_height() * float(line_count(text));
    // On the right the text ends 16 short of the view's edge: in a view 1366 wide, text 400 wide
    // starts at 950. Text too wide for the view starts at 16 instead, so its beginning stays
    // visible.
    const float left = on_right ? std::floor(view.origin.x + std::max(overlay_left, view.size.x - overlay_left - width))
                                : view.origin.x + overlay_left;
    const float top = std::floor(view.origin.y + view.size.y - overlay_bottom_margin - height);
    draw_panel(left - overlay_padding, top - overlay_padding, left + width + overlay_padding,
               top + height + overlay_padding);
    font.render_text(text, Point2f(left, top), overlay_text_color, 0);
    // The box bounds the text without its padding, so a pointer's height minus top, divided by
    // line, gives a screen line. The returned edge does include the padding.
    if (box)
        *box = Overlay_Box{left * view.zoom, top * view.zoom, (left + width) * view.zoom, (top + height) * view.zoom,
                           font.get_text_height() * view.zoom};
    return (top - overlay_padding) * view.zoom;
}

void draw_save_notice(const Save_Notice& notice, float now, float below) {
    // A negative shown_at means that there is no notice to draw.
    if (notice.shown_at < 0 || notice.text.empty()) return;
    // A notice shows from shown_at up to, but not including, save_notice_seconds later. One
    // stamped later than now is not drawn.
    if (now < notice.shown_at || now - notice.shown_at >= save_notice_seconds) return;
    const Text_Pixel_View view;
    const Varno::Font& font = Varno::get_Fonts()[notice_font];
    // The centre and the half width are both rounded down, so the text starts on a whole pixel and
    // its strokes stay sharp.
    const float notice_centre_x = view.origin.x + std::floor(view.size.x / 2);
    const float half = std::floor(font.get_text_width(notice.text) / 2);
    // The padding is added here because the panel reaches that far above the text. With below at
    // 100 and zoom 1 the text starts at 114 and the panel at 104, 4 clear of the strip.
    const float notice_top =
        below > 0 ? std::floor(below / view.zoom) + notice_padding + 4 : view.origin.y + notice_offset_top;
    draw_panel(notice_centre_x - half - notice_padding, notice_top - notice_padding,
               notice_centre_x + half + notice_padding, notice_top + font.get_text_height() + notice_padding);
    font.render_text(notice.text, Point2f(notice_centre_x - half, notice_top), notice.ok ? saved_color : failed_color,
                     0);
}

// The band comes in window pixels and is turned into text pixels here. The rows are passed through
// translation while the columns are built, so callers hand over the untranslated strings.
void draw_editor_help(const std::vector<std::pair<String, String>>& rows, float band_top, float band_bottom) {
    if (rows.empty()) return;
    const Text_Pixel_View view;
    const Varno::Font& font = Varno::get_Fonts()[overlay_font];
    // Two paddings: one is covered by the panel's own border, the other stays as a gap. A band
    // starting at 100 with zoom 1 puts the text at 116 at the highest and the panel at 108.
    const float top_limit =
        std::max(view.origin.y + overlay_left, std::floor(band_top / view.zoom) + overlay_padding * 2);
    const float bottom_limit = std::floor(band_bottom / view.zoom) - overlay_padding * 2;
    const float line = font.get_text_height();
    // One column when it fits the band, else two side by side.
    const std::size_t columns = top_limit + line * float(rows.size()) <= bottom_limit ? 1 : 2;
    // Rounded up, so that i / per_column below never reaches columns: 7 rows in two columns give 4
    // and 3.
    const std::size_t per_column = (rows.size() + columns - 1) / columns;
    const float gap = 16, column_gap = 32;
    struct Column {
        String keys, effects;
        float keys_width = 0, width = 0;
    };
    std::vector<Column> parts(columns);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Column& c = parts[i / per_column];
        const bool first = i % per_column == 0;
        // Keys and effects get their newline at the same rows, which keeps line n of one string
        // level with line n of the other. A row's texts must therefore hold no newline of their
        // own.
        c.keys += (first ? "" : "\n") + _(rows[i].first);
        c.effects += (first ? "" : "\n") + _(rows[i].second);
    }
    float width = 0;
    for (Column& c : parts) {
        // The effects start after the widest key of their own column, so the two columns may
        // differ in width.
        c.keys_width = font.get_text_width(c.keys);
        c.width = c.keys_width + gap + font.get_text_width(c.effects);
        width += c.width;
    }
    width += column_gap * float(columns - 1);
    const float height = line * float(per_column);
    // Centred in the view, but never closer than 16 to its left edge; a panel too wide runs over
    // on the right.
    const float left = std::floor(view.origin.x + std::max(overlay_left, (view.size.x - width) / 2));
    // Against the band's lower edge, just over the overlay; from its top when it is too tall.
    const float top = std::floor(std::max(top_limit, bottom_limit - height));
    draw_panel(left - overlay_padding, top - overlay_padding, left + width + overlay_padding,
               top + height + overlay_padding);
    float x = left;
    for (const Column& c : parts) {
        font.render_text(c.keys, Point2f(x, top), help_key_color, 0);
        font.render_text(c.effects, Point2f(x + c.keys_width + gap, top), overlay_text_color, 0);
        x += c.width + column_gap;
    }
}

// Needs a as the upper left cell and b as the lower right one, as nothing here sorts them. A null
// view draws nothing.
void draw_region_outline(const Room_View* view, const Varno::Point2i& a, const Varno::Point2i& b,
                         const std::array<float, 4>& viewport) {
    if (!view) return;
    const Varno::View_2D saved = Varno::get_Video().get_view();
    // The viewport is cut to whole pixels, as in the other drawing functions here, so that their
    // results line up.
    const Rect2f port{{std::trunc(viewport[0]), std::trunc(viewport[1])},
                      {std::trunc(viewport[2]), std::trunc(viewport[3])}};
    const auto& cam = view->get_camera();
    Varno::get_Video().set_2d_view(cam, port, false);
    Varno::get_Video().unapply_texture();
    const float cp = float(current_cell_pixels());
    // Two view pixels wide, whatever the zoom.
    const float w = 2 * cam.width() / std::max(1.0f, port.width());
    // The far edges take b plus one because b itself is framed. With 32 pixels a cell, cells 2,3
    // to 4,3 give left 64, top 96, right 160 and bottom 128.
    const float l = float(a.x) * cp, t = float(a.y) * cp, r = float(b.x + 1) * cp, bt = float(b.y + 1) * cp;
    const Color c(1, 0.45f, 0.9f, 1);
    using Vertex = Varno::Vertex2f_Color;
    const auto quad = [&](float x0, float y0, float x1, float y1) {
        Varno::get_Video().render(Varno::Quadrilateral<Vertex>(Vertex(Point2f(x0, y0), c), Vertex(Point2f(x0, y1), c),
                                                               Vertex(Point2f(x1, y1), c), Vertex(Point2f(x1, y0), c)));
    };
    // The four bars lie inside the rectangle and overlap at the corners, which does not show
    // because the colour is opaque.
    quad(l, t, r, t + w);
    quad(l, bt - w, r, bt);
    quad(l, t, l + w, bt);
    quad(r - w, t, r, bt);
    Varno::get_Video().set_color(Color(1, 1, 1, 1));
    Varno::get_Video().set_2d_view(saved.camera, saved.viewport, false);
}

// Unlike the region frame, which works in camera pixels, the sprite is placed in cells, with the
// cell size passed beside it.
void draw_cell_outline(const Room_View* view, const Varno::Point2i& cell, const std::array<float, 4>& viewport) {
    if (!view) return;
    const Varno::View_2D saved = Varno::get_Video().get_view();
    const Rect2f port{{std::trunc(viewport[0]), std::trunc(viewport[1])},
                      {std::trunc(viewport[2]), std::trunc(viewport[3])}};
    Varno::get_Video().set_2d_view(view->get_camera(), port, false);
    draw_sprite(current_cell_pixels(), "outline", Point2f(float(cell.x), float(cell.y)), Varno::Vector2f(1, 1), up,
                Point2f(0, 0), Varno::Vector2f(1, 1), 1.0f);
    // The sprite leaves its texture bound, which would show on plain quads drawn later.
    Varno::get_Video().unapply_texture();
    Varno::get_Video().set_2d_view(saved.camera, saved.viewport, false);
}

namespace {
// The palette's camera: three quarters of a cell a kind.
constexpr float strip_shrink = 0.75f, strip_slot = 1.1f, strip_top = 0.25f, strip_margin = 0.3f;
}  // namespace

// The cells' palette: a second row under the strip's right end.
constexpr float cells_top = strip_top + 1.35f;

// The strip's camera is 12 / 0.75 = 16 slots high and the lower row's panel ends at 1.6 + 1.15 =
// 2.75, so a viewport 768 high from 0 gives 132. The 1.15 must match the panel that
// draw_palette_strip draws.
float palette_strip_bottom(const std::array<float, 4>& viewport) {
    const float h = std::trunc(viewport[3]) - std::trunc(viewport[1]);
    return std::trunc(viewport[1]) + h * (cells_top + 1.15f) / (12 / strip_shrink);
}

// The order is part of the interface: palette_slot_at returns -1 - index into this list. The
// pointers are fetched on the first call and kept, so the cell kinds must be ready by then and
// stay where they are.
const std::vector<const Cell_Kind*>& palette_cell_kinds() {
    static const std::vector<const Cell_Kind*> kinds = {cell_kinds().kind_for_code('.'), cell_kinds().wall(),
                                                        cell_kinds().block()};
    return kinds;
}

// Scales the point to the strip's 28 by 16 units and tests each slot, entity kinds first. With 10
// kinds the first slot starts at 28 - 0.3 - 11 = 16.7; in a view of 1344 by 768 the point 820, 30
// becomes 17.08, 0.63 and hits slot 0. The same sums place the pictures in draw_palette_strip, so
// change both together.
int palette_slot_at(std::size_t kinds, const Point2f& point, const Point2f& view_size) {
    if (view_size.x <= 0 || view_size.y <= 0) return no_palette_slot;
    const float span_x = 21 / strip_shrink, span_y = 12 / strip_shrink;
    const float u = point.x / view_size.x * span_x, v = point.y / view_size.y * span_y;
    const float first = span_x - strip_margin - strip_slot * float(kinds);
    // A slot is one unit wide but slots are 1.1 apart, so a point in the gap between two belongs
    // to neither.
    const auto in_slot = [&](float left, float top) { return u >= left && u < left + 1 && v >= top && v < top + 1; };
    for (std::size_t i = 0; i < kinds; ++i)
        if (in_slot(first + strip_slot * float(i), strip_top)) return int(i);
    const std::size_t cells = palette_cell_kinds().size();
    const float cells_first = span_x - strip_margin - strip_slot * float(cells);
    for (std::size_t i = 0; i < cells; ++i)
        if (in_slot(cells_first + strip_slot * float(i), cells_top)) return -1 - int(i);
    return no_palette_slot;
}

// Here cell_choice is a plain index into palette_cell_kinds, 0 up, and not the negative code that
// palette_slot_at returns for a cell.
void draw_palette_strip(const std::vector<String>& kinds, std::size_t current, const std::array<float, 4>& viewport,
                        int cell_choice) {
    // One entity of each kind to draw, made once; they never get a room.
    static std::vector<std::shared_ptr<Entity_Base>> pictures;
    if (pictures.size() != kinds.size()) {
        pictures.clear();
        for (const auto& k : kinds) pictures.push_back(create_entity(k, Point2f(0, 0)));
    }
    const int cp = current_cell_pixels();
    // Drawn at three quarters of a cell a kind, on a camera of its own.
    constexpr float shrink = strip_shrink, slot = strip_slot, top = strip_top, margin = strip_margin;
    const float span_x = 21 / shrink, span_y = 12 / shrink;
    // The row is laid out from the right edge, so more kinds push its start to the left.
    const float first = span_x - margin - slot * float(kinds.size());
    const Varno::View_2D saved = Varno::get_Video().get_view();
    const Rect2f port{{std::trunc(viewport[0]), std::trunc(viewport[1])},
                      {std::trunc(viewport[2]), std::trunc(viewport[3])}};
    // The camera spans 28 by 16 cells instead of 21 by 12, which shrinks a cell to three quarters
    // without scaling any picture.
    Varno::get_Video().set_2d_view({{0, 0}, {span_x * float(cp), span_y * float(cp)}}, port, false);
    const float c = float(cp);
    draw_panel((first - 0.15f) * c, (top - 0.15f) * c, (span_x - margin + 0.05f) * c, (top + 1.15f) * c);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& e = pictures[i];
        // A kind that could not be created keeps its empty slot, so i still matches the caller's
        // kinds and the slot numbers.
        if (!e) continue;
        // Big kinds are shown by their first cell.
        const Point2f at(first + slot * float(i), top);
        // The entity draws itself at its own position, so it is moved to its slot, in cells,
        // before each render.
        e->set_position(at);
        // As the room view draws them: a one-picture kind wants its texture
        // bound, the others bind their own.
        const auto& animation = e->get_animation();
        Varno::get_Video().set_color(Color());
        if (animation && animation->get_texture_id() != 0)
            Varno::get_Video().apply_texture(animation->get_texture_id());
        else
            Varno::get_Video().unapply_texture();
        View_Painter painter(cp);
        e->render(painter);
        if (e->get_type_name() == "door")
            draw_sprite(cp, "outline", at, Varno::Vector2f(1, 1), up, Point2f(0, 0), Varno::Vector2f(1, 1), 0.5f);
        // Placed scenery is drawn by the room from its zone's sheet: the strip shows the first zone's lamp.
        if (e->get_type_name() == "decoration") {
            namespace zs = zone_sheet;
            // The picture's number becomes a column by remainder and a row by whole division: on a
            // sheet of 8 columns, number 19 is column 3, row 2. Dividing by columns and rows turns
            // these into fractions of the texture.
            const int picture = zs::decor_base + zs::lamp;
            draw_sprite(cp, all_zone_looks().front().sheet, at, Varno::Vector2f(1, 1), up,
                        Point2f(float(picture % zs::columns) / zs::columns, float(picture / zs::columns) / zs::rows),
                        Varno::Vector2f(1.0f / zs::columns, 1.0f / zs::rows), 1.0f);
        }
        // Drawn after the picture so that the frame lies on top. A chosen door gets this one over
        // its fainter frame.
        if (i == current)
            draw_sprite(cp, "outline", at, Varno::Vector2f(1, 1), up, Point2f(0, 0), Varno::Vector2f(1, 1), 1.0f);
    }
    // The cells' palette: space shows as the dark it is, framed.
    const auto& cells = palette_cell_kinds();
    const float cells_first = span_x - margin - slot * float(cells.size());
    Varno::get_Video().unapply_texture();
    draw_panel((cells_first - 0.15f) * c, (cells_top - 0.15f) * c, (span_x - margin + 0.05f) * c,
               (cells_top + 1.15f) * c);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Point2f at(cells_first + slot * float(i), cells_top);
        Varno::get_Video().set_color(Color());
        // Space gets no sprite, so the dark panel behind shows through; the frame below still
        // marks its slot.
        if (cells[i]->texture_name != "space")
            draw_sprite(cp, cells[i]->texture_name, at, Varno::Vector2f(1, 1), up, Point2f(0, 0), Varno::Vector2f(1, 1),
                        1.0f);
        draw_sprite(cp, "outline", at, Varno::Vector2f(1, 1), up, Point2f(0, 0), Varno::Vector2f(1, 1),
                    int(i) == cell_choice ? 1.0f : 0.35f);
    }
    Varno::get_Video().unapply_texture();
    Varno::get_Video().set_color(Color(1, 1, 1, 1));
    Varno::get_Video().set_2d_view(saved.camera, saved.viewport, false);
}

namespace {

// The overview's largest size, in parts of the view, and its place.
constexpr float overview_width = 0.26f, overview_height = 0.3f, overview_left = 0.015f, overview_top = 0.2f;
// The map is drawn in blocks of cells, at most this many across.
constexpr int overview_blocks = 160;
const Color overview_back(0.7f, 0, 0.02f, 0.06f);
const Color overview_block(0.9f, 0.62f, 0.68f, 0.78f);
const Color overview_wall(0.55f, 0.22f, 0.28f, 0.38f);
const Color overview_camera(1, 1, 0.85f, 0.3f);
const Color overview_player(1, 0.4f, 1, 0.5f);

// One room's map in blocks, made again only when its cells change.
struct Overview_Map {
    std::weak_ptr<const Room> room;  // not a pointer: a new room may come at the old one's address
    // Starts at the largest value, far from where a count of changes would begin.
    std::uint64_t generation = ~std::uint64_t(0);
    Varno::Point2i size;
    int block = 1;  // cells a block, each way
    int columns = 0, rows = 0;
    // The numbers are ranked, since a block takes the highest value among its cells. Stored row by
    // row, columns entries a row.
    std::vector<std::uint8_t> blocks;  // 0 open, 1 wall, 2 block
};

// Only one map is kept, so the returned reference shows another room's data after a call for that
// room.
const Overview_Map& overview_map(const Room& room) {
    static Overview_Map map;
    const std::uint64_t generation = room.get_cells_revision();
    // lock gives null once the old room is gone, so a new room at the same address does not match
    // and the map is made again.
    if (map.room.lock().get() == &room && map.generation == generation && map.size == room.get_size()) return map;
    // For a room that no shared_ptr owns this stays empty, and the map is then rebuilt on each
    // call.
    map.room = room.weak_from_this();
    map.generation = generation;
    map.size = room.get_size();
    // Rounded up, so the longer side never exceeds 160 blocks: 160 cells give 1 cell a block, 161
    // give 2, and 400 give 3, which makes 134 columns.
    map.block = std::max(1, (std::max(map.size.x, map.size.y) + overview_blocks - 1) / overview_blocks);
    map.columns = (map.size.x + map.block - 1) / map.block;
    map.rows = (map.size.y + map.block - 1) / map.block;
    map.blocks.assign(std::size_t(map.columns) * std::size_t(map.rows), 0);
    for (int y = 0; y < map.size.y; ++y)
        for (int x = 0; x < map.size.x; ++x) {
            const Cell_Kind* kind = room.get_cell(x, y);
            const std::uint8_t v = kind->solid ? 2 : kind->texture_name == "space" ? 0 : 1;
            std::uint8_t& b =
                map.blocks[std::size_t(y / map.block) * std::size_t(map.columns) + std::size_t(x / map.block)];
            // One solid cell is enough to mark the whole block, so thin walls do not vanish from
            // the map of a large room.
            b = std::max(b, v);
        }
    return map;
}

// Uses the texture state as it stands, unlike draw_panel, so the caller must have dropped the
// texture.
void fill(float l, float t, float r, float b, const Color& c) {
    using Vertex = Varno::Vertex2f_Color;
    Varno::get_Video().render(Varno::Quadrilateral<Vertex>(Vertex(Point2f(l, t), c), Vertex(Point2f(l, b), c),
                                                           Vertex(Point2f(r, b), c), Vertex(Point2f(r, t), c)));
}

}  // namespace

// The returned box leaves out the border and is what overview_cell expects. For a room without
// cells nothing is drawn and the box is all zeros, which overview_cell answers with 0, 0.
std::array<float, 4> draw_room_overview(const Room& room, const Room_View& view, const std::array<float, 4>& viewport,
                                        const Point2f& view_size) {
    const Overview_Map& map = overview_map(room);
    if (map.size.x <= 0 || map.size.y <= 0) return {};
    // Square cells, as large as the box allows.
    const float cell =
        std::min(view_size.x * overview_width / float(map.size.x), view_size.y * overview_height / float(map.size.y));
    const float left = std::floor(view_size.x * overview_left), top = std::floor(view_size.y * overview_top);
    const float right = left + cell * float(map.size.x), bottom = top + cell * float(map.size.y);
    const Varno::View_2D saved = Varno::get_Video().get_view();
    // The camera is the view's size in view pixels, so the box can be compared directly with
    // pointer positions in those pixels.
    Varno::get_Video().set_2d_view({{0, 0}, view_size},
                                   {{std::trunc(viewport[0]), std::trunc(viewport[1])},
                                    {std::trunc(viewport[2]), std::trunc(viewport[3])}},
                                   false);
    Varno::get_Video().unapply_texture();
    const float pad = 4;
    fill(left - pad, top - pad, right + pad, bottom + pad, overview_back);
    const float b = cell * float(map.block);
    // Runs of like blocks along a row are one quad.
    for (int y = 0; y < map.rows; ++y) {
        int x = 0;
        while (x < map.columns) {
            const std::uint8_t v = map.blocks[std::size_t(y) * std::size_t(map.columns) + std::size_t(x)];
            int end = x + 1;
            while (end < map.columns && map.blocks[std::size_t(y) * std::size_t(map.columns) + std::size_t(end)] == v)
                ++end;
            // Open runs are skipped and show the background. The min trims the last block, which
            // may reach past the room: 134 blocks of 3 cells cover 402 of a room 400 wide.
            if (v)
                fill(left + b * float(x), top + b * float(y), std::min(right, left + b * float(end)),
                     std::min(bottom, top + b * float(y + 1)), v == 2 ? overview_block : overview_wall);
            x = end;
        }
    }
    // What the camera shows, clipped to the map.
    {
        const auto& cam = view.get_camera();
        const float cp = float(current_cell_pixels());
        // Camera pixels become cells, then map pixels: with 32 pixels a cell, a camera at 640
        // starts at cell 20, which is 70 into a map drawn at 3.5 a cell. Beyond the map, clamping
        // flattens the frame onto its edge.
        const float l = std::clamp(left + cam.upper_left().x / cp * cell, left, right);
        const float t = std::clamp(top + cam.upper_left().y / cp * cell, top, bottom);
        const float r = std::clamp(left + cam.lower_right().x / cp * cell, left, right);
        const float bt = std::clamp(top + cam.lower_right().y / cp * cell, top, bottom);
        const float w = 2;
        // The frame lies outside the shown area and covers none of it. Being 2 wide, it stays
        // within the border of 4. The upper and lower bars take the corners, so no part is drawn
        // twice.
        fill(l - w, t - w, r + w, t, overview_camera);
        fill(l - w, bt, r + w, bt + w, overview_camera);
        fill(l - w, t, l, bt, overview_camera);
        fill(r, t, r + w, bt, overview_camera);
    }
    if (const auto& player = room.get_player()) {
        const Point2f c = player->get_center();
        // The dot is 6 view pixels across at any map scale, so it stays visible in a huge room.
        const float px = left + c.x * cell, py = top + c.y * cell, r = 3;
        fill(px - r, py - r, px + r, py + r, overview_player);
    }
    Varno::get_Video().set_color(Color(1, 1, 1, 1));
    Varno::get_Video().set_2d_view(saved.camera, saved.viewport, false);
    return {left, top, right, bottom};
}

// Gives a fraction of a cell, not a whole one: in a box from 20 to 370 over a room 100 wide, x 195
// gives 50. Nothing is clamped, so a point outside the box gives a cell outside the room.
Point2f overview_cell(const Room& room, const std::array<float, 4>& box, const Point2f& point) {
    const Varno::Point2i size = room.get_size();
    const float w = box[2] - box[0], h = box[3] - box[1];
    if (w <= 0 || h <= 0) return Point2f(0, 0);
    return Point2f((point.x - box[0]) / w * float(size.x), (point.y - box[1]) / h * float(size.y));
}
