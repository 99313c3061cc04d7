// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/hud.h"

#include "engine/core/i18n.h"
#include <algorithm>
#include <cmath>

#include "engine/video/colors.h"
#include "engine/video/fonts.h"
#include "engine/ui/text_box.h"
#include "engine/video/video.h"
#include "presentation/key_prompt.h"
#include "presentation/room_view.h"
#include "presentation/sprite.h"
#include "world/room.h"

using namespace Varno;

namespace {
constexpr float disk_slot_inset = 0.25f;
// The panel picture is 256 x 128; its upper-left 240 x 96 is the panel.
constexpr float panel_width = 240, panel_height = 96;
constexpr float panel_image_width = 256, panel_image_height = 128;
// The message's box, in the panel's pixels.
constexpr float message_left = 16, message_top = 16, message_right = 224, message_bottom = 80;
constexpr int message_tab_width = 5;
const char* const message_placeholder = "Can you dig it?";
// The "more" mark: the use key's picture and what it does, small, in the
// lower right of the screen under the message's third line (a message has
// three at most), so it covers no text. The key closes this text; the next
// use of the terminal shows the other one.
constexpr float more_right = 226, more_bottom = 86, more_scale = 0.6f, more_gap = 2;
const char* const more_font = "multitude";
const char* const more_text = N_("close, then more");
// The spin mark: the lever in its new position and the spin's name, at the
// top middle, fully there for a second and then fading.
constexpr float spin_cue_fade_seconds = 0.8f;
constexpr float spin_cue_top = 0.25f, spin_cue_text_cells = 0.5f;
const char* const spin_cue_font = "system_36_800x600";

Rect2f pixel_rect(float x0, float y0, float x1, float y1) {
    return {{std::trunc(x0), std::trunc(y0)}, {std::trunc(x1), std::trunc(y1)}};
}
void render_more_mark() {
    const Font& font = get_Fonts()[more_font];
    const float height = font.get_text_height() * more_scale;
    const String text = _(more_text);
    const float width = font.get_text_width(text) * more_scale;
    const float top = more_bottom - height, text_left = more_right - width;
    const float key_side = std::trunc(height * 0.8f);
    const float key_top = top + (height - key_side) / 2;
    const float key_left = text_left - more_gap - use_key_width(key_side);
    render_use_key(Point2f(key_left, key_top), Point2f(key_left + key_side, key_top + key_side), 1.0f);
    font.render_text(text, Point3f(text_left, top, 0), Vector3f(more_scale, 0, 0), Vector3f(0, more_scale, 0),
                     get_Colors()["terminal_font"], 0);
}

}  // namespace

void render_disk_counter(Room& room, const Rect2f& view_cells, const std::array<float, 4>& viewport) {
    const int p = current_cell_pixels();
    const float w = std::trunc(view_cells.lower_right().x), h = std::trunc(view_cells.lower_right().y);
    get_Video().set_2d_view({{0, 0}, {w * float(p), h * float(p)}},
                            pixel_rect(viewport[0], viewport[1], viewport[2], viewport[3]), false);
    std::size_t disks = 0;
    if (Play_Services* services = room.get_play_state()) disks = services->get_collected().size();
    if (!room.room_property("zone").empty()) {
        // A zone's walls are busy with scenery and lamps: a dark plate keeps
        // the empty rings and the gold disks apart from what is behind them.
        const float fp = float(p), x0 = std::floor(0.125f * fp), y0 = std::floor(0.125f * fp);
        const float x1 = std::floor((disk_counter_slots + 0.375f) * fp), y1 = std::floor(1.375f * fp);
        const Color k(0.6f, 0.02f, 0.03f, 0.06f);
        get_Video().draw_quad({Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)},
                              {Point2f(0, 0), Point2f(0, 1), Point2f(1, 1), Point2f(1, 0)}, {k, k, k, k},
                              &Video::no_string());
        get_Video().set_color(Color());
    }
    for (int i = 0; i < disk_counter_slots; ++i) {
        const char* texture = std::size_t(i) < disks ? "disk_small" : "disk_small_outline";
        draw_sprite(p, texture, Point2f(disk_slot_inset + float(i), disk_slot_inset), Vector2f(1, 1), Direction::up,
                    Point2f(0, 0), Vector2f(1, 1), 1.0f);
    }
}

Message_Panel::Message_Panel()
    : box(std::make_unique<Text_Box>(Point2f(message_left, message_top), Point2f(message_right, message_bottom),
                                     "multitude", message_placeholder, get_Colors()["multitude_text"], false, 0,
                                     message_tab_width)),
      shown(message_placeholder) {
    box->give_BG_Renderer(new Widget_Renderer_Color(Color(0, 0, 0, 0)));
    box->set_color(get_Colors()["terminal_font"]);
}

Message_Panel::~Message_Panel() = default;

void Message_Panel::render(const Room& room, const std::array<float, 4>& viewport) {
    if (!room.is_message_shown()) return;
    if (room.get_message_text() != shown) {
        shown = room.get_message_text();
        box->set_text(shown);
    }
    const float x0 = viewport[0], y0 = viewport[1], x1 = viewport[2], y1 = viewport[3];
    const float a = (y1 - y0) / 4, b = (x1 - x0) / 7;
    const Scoped_View_2D keep_view;
    get_Video().set_2d_view({{0, 0}, {panel_width, panel_height}}, pixel_rect(x0 + b, y0 + a, x1 - b, y1 - a), false);
    render_image("terminal", Point2f(0, 0), Point2f(panel_image_width, panel_image_height), false, Color());
    box->render();
    if (room.message_has_more()) render_more_mark();
}

void render_spin_cue(Room& room, const std::array<float, 4>& viewport) {
    const float left = room.get_spin_cue();
    if (left <= 0) return;
    const float opacity = std::min(1.0f, left / spin_cue_fade_seconds);
    const float x0 = viewport[0], y0 = viewport[1], x1 = viewport[2], y1 = viewport[3];
    const Scoped_View_2D keep_view;
    get_Video().set_2d_view({{0, 0}, {x1 - x0, y1 - y0}}, pixel_rect(x0, y0, x1, y1), false);
    const float p = float(current_cell_pixels());
    const bool weak = room.get_lever_state();
    const String text = weak ? _("Weak spin") : _("Strong spin");
    const Font& font = get_Fonts()[spin_cue_font];
    // The font is drawn at half a cell's height, whatever the window's size.
    const float scale = font.get_text_height() > 0 ? p * spin_cue_text_cells / font.get_text_height() : 1;
    const float gap = p / 4, text_width = font.get_text_width(text) * scale;
    const float top = std::trunc(p * spin_cue_top);
    const float start = std::trunc((x1 - x0 - (p + gap + text_width)) / 2);
    Color tint;
    tint.a = opacity;
    render_image(weak ? "lever_right" : "lever_left", Point2f(start, top), Point2f(start + p, top + p), false, tint);
    const float text_left = start + p + gap, text_top = std::trunc(top + p * (1 - spin_cue_text_cells) / 2);
    // A dark copy a little down and right keeps it legible over the stars.
    const float shadow = std::max(1.0f, std::trunc(p / 24));
    const Color dark(0.8f * opacity, 0, 0, 0);
    Color light = get_Colors()["title_text"];
    light.a *= opacity;
    const Vector3f right(scale, 0, 0), down(0, scale, 0);
    font.render_text(text, Point3f(text_left + shadow, text_top + shadow, 0), right, down, dark, 0);
    font.render_text(text, Point3f(text_left, text_top, 0), right, down, light, 0);
}
