// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/video/renderables.h"
#include "engine/video/video.h"

using namespace Varno;

// The corners come in the order draw_sprite lists its own: upper left, lower left, lower right,
// upper right. Up leaves the picture as it is, down gives it a half turn, and left and right put
// its top edge on that side.
std::array<Point2f, 4> turned_texture_corners(Direction direction, const Point2f& top_left,
                                              const Point2f& bottom_right) {
    const float uL = top_left.x, vT = top_left.y, uR = bottom_right.x, vB = bottom_right.y;
    switch (direction) {
    case Direction::down: return {{{uR, vB}, {uR, vT}, {uL, vT}, {uL, vB}}};
    case Direction::left: return {{{uR, vT}, {uL, vT}, {uL, vB}, {uR, vB}}};
    case Direction::right: return {{{uL, vB}, {uR, vB}, {uR, vT}, {uL, vT}}};
    case Direction::up:
    default: return {{{uL, vT}, {uL, vB}, {uR, vB}, {uR, vT}}};
    }
}

void draw_sprite(int cell_pixels, const String& texture_name, const Point2f& position, const Vector2f& size,
                 Direction direction, const Point2f& texture_offset, const Vector2f& texture_size, float opacity) {
    if (texture_name.empty()) return;

    const float s = static_cast<float>(cell_pixels);
    const float x0 = std::floor(s * position.x);
    const float y0 = std::floor(s * position.y);
    // The size is floored apart from the position, so a sprite keeps its pixel width as it moves.
    // At 48 pixels a cell, x 1.33 and width 0.7 give 63 + 33 = 96.
    const float x1 = x0 + std::floor(s * size.x);
    const float y1 = y0 + std::floor(s * size.y);

    const std::array<Point2f, 4> tex = turned_texture_corners(direction, texture_offset, texture_offset + texture_size);

    // Straight to the video, as a quad with a material of this texture and
    // opacity would go, without making the material.
    const std::array<Point2f, 4> corners{Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)};
    const Color k(opacity, 1, 1, 1);
    Video& video = get_Video();
    video.draw_quad(corners, tex, {k, k, k, k}, &get_Textures()[texture_name]);
    video.set_color(Color());
}

// Turns the camera's pixel rectangle into fractional cells, sorting the corners so that x0 <= x1
// and y0 <= y1. A cell size of 0 or less divides by 1 instead.
Cell_Area visible_cells(int cell_pixels) {
    const auto& camera = get_Video().get_view().camera;
    const float s = cell_pixels > 0 ? static_cast<float>(cell_pixels) : 1.0f;
    Cell_Area area;
    area.x0 = std::min(camera.upper_left().x, camera.lower_right().x) / s;
    area.x1 = std::max(camera.upper_left().x, camera.lower_right().x) / s;
    area.y0 = std::min(camera.upper_left().y, camera.lower_right().y) / s;
    area.y1 = std::max(camera.upper_left().y, camera.lower_right().y) / s;
    return area;
}
