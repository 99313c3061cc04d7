// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one named texture over a rectangle of cells.
#pragma once

#include <array>

#include "engine/core/types.h"
#include "entities/entity_painter.h"
#include "world/direction.h"

// The texture corners for the vertices (x0, y0), (x0, y1), (x1, y1), (x1, y0)
// of an unturned rectangle, so that the top of the texture rectangle from
// (uL, vT) to (uR, vB) points the direction's way: down turns it half a turn,
// left and right put its top on that edge. A value that is none of the four
// draws as up. Sprites and animation frames both turn by it.
std::array<Varno::Point2f, 4> turned_texture_corners(Direction direction, const Varno::Point2f& top_left,
                                                     const Varno::Point2f& bottom_right);

// Texture coordinates follow the direction by turned_texture_corners. An
// empty texture name draws nothing.
void draw_sprite(int cell_pixels, const Varno::String& texture_name, const Varno::Point2f& position,
                 const Varno::Vector2f& size, Direction direction, const Varno::Point2f& texture_offset,
                 const Varno::Vector2f& texture_size, float opacity);

// The part of the room that the current 2D view shows, in cells of the given
// size: sprites are drawn in pixels with no transform, so it is the view's
// camera over the cell size.
Cell_Area visible_cells(int cell_pixels);
