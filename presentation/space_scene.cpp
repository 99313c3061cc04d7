// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "presentation/space_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/video/renderables.h"
#include "engine/video/video.h"

using namespace Varno;

namespace {

constexpr float pi = 3.14159265f;
constexpr float ending_steps_per_second = 15;

// A picture (or a part of a sheet) turned by `degrees` about its centre.
void turned_image(const String& texture, const Point2f& centre, float width, float height, float degrees,
                  const Color& tint, const Point2f& uv0 = Point2f(0, 0), const Point2f& uv1 = Point2f(1, 1)) {
    const float a = degrees * pi / 180, c = std::cos(a), s = std::sin(a);
    const float hw = width / 2, hh = height / 2;
    const auto at = [&](float x, float y) { return Point2f(centre.x + x * c - y * s, centre.y + x * s + y * c); };
    get_Video().draw_quad({at(-hw, -hh), at(-hw, hh), at(hw, hh), at(hw, -hh)},
                          {Point2f(uv0.x, uv0.y), Point2f(uv0.x, uv1.y), Point2f(uv1.x, uv1.y), Point2f(uv1.x, uv0.y)},
                          {tint, tint, tint, tint}, &texture);
}

// Whole pixels of the picture's own (n times its size), so it stays crisp.
float whole_scale(float wanted_pixels, float picture_pixels) {
    return std::max(1.0f, std::round(wanted_pixels / picture_pixels)) * picture_pixels;
}

}  // namespace

float station_angle_degrees(float seconds) {
    const float turns = seconds / station_turn_seconds;
    return std::floor((turns - std::floor(turns)) * 360.0f);
}

void render_title_scene(const Point2i& window, float seconds) {
    Video& video = get_Video();
    video.set_2d();
    video.set_color(Color());
    const float w = float(window.x), h = float(window.y);
    // The planet's upper part in the lower right, dimmed a little so text
    // over it still reads.
    const float planet = whole_scale(h * 0.7f, 256);
    render_image("planet", Point2f(std::round(w - planet * 0.62f), std::round(h - planet * 0.38f)),
                 Point2f(std::round(w + planet * 0.38f), std::round(h + planet * 0.62f)), false,
                 Color(1, 0.8f, 0.8f, 0.85f));
    const float station = whole_scale(h * 0.36f, 128);
    turned_image("station", Point2f(std::round(w * 0.83f), std::round(h * 0.40f)), station, station,
                 station_angle_degrees(seconds), Color());
}

void render_ending_scene(const Point2i& window, float time) {
    // Moved on fifteen times a second: the drift is slow, and frames between
    // draw the same, which the partial redraw then skips.
    const float seconds = std::floor(time * ending_steps_per_second) / ending_steps_per_second;
    Video& video = get_Video();
    video.set_2d();
    video.set_color(Color());
    const float w = float(window.x), h = float(window.y);
    const float planet = whole_scale(h * 1.3f, 256);
    // The planet fills the bottom and rises a little as the drift goes on.
    const float rise = std::min(seconds, 30.0f) / 30.0f * h * 0.06f;
    render_image("planet", Point2f(std::round(w * 0.5f - planet / 2), std::round(h * 0.72f - rise)),
                 Point2f(std::round(w * 0.5f + planet / 2), std::round(h * 0.72f - rise + planet)), false,
                 Color(1, 0.9f, 0.9f, 0.95f));
    // The station falls away up and to the right, smaller and smaller.
    const float away = 1.0f - std::exp(-seconds / 14.0f);
    const float size = h * (0.36f - 0.24f * away);
    turned_image("station", Point2f(w * (0.84f + 0.05f * away), h * (0.30f - 0.08f * away)), size, size,
                 station_angle_degrees(seconds), Color());
    // The astronaut: the player's helmet and airborne body, turning slowly
    // as a whole, drifting down and to the left of the words, growing as it comes near.
    const float cell = std::max(16.0f, std::round(h / 12 / 16) * 16) * (1.0f + 0.5f * away);
    const Point2f centre(w * (0.20f - 0.08f * away), h * (0.48f + 0.06f * away));
    const float spin = seconds * 9.0f - 20.0f;
    const float a = spin * pi / 180;
    // On the 8 x 4 sheet: the airborne body at (0, 2) 1 x 1.5 cells, the
    // helmet at (3, 2), drawn a cell above the body.
    const Point2f helmet_at(centre.x + std::sin(a) * cell * 0.75f, centre.y - std::cos(a) * cell * 0.75f);
    const Point2f body_at(centre.x - std::sin(a) * cell * 0.25f, centre.y + std::cos(a) * cell * 0.25f);
    turned_image("player", body_at, cell, cell * 1.5f, spin, Color(), Point2f(0, 0.5f), Point2f(0.125f, 0.875f));
    turned_image("player", helmet_at, cell, cell, spin, Color(), Point2f(0.375f, 0.5f), Point2f(0.5f, 0.75f));
}
