// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one named texture over a rectangle of cells.
#pragma once

#include "engine/types.h"
#include "world/direction.h"

// Texture coordinates follow the direction as an Animation frame does; a
// direction outside 0 to 3 gives all-zero texture coordinates. An empty
// texture name draws nothing.
void draw_sprite(int cell_pixels, const Varno::String& texture_name, const Varno::Point2f& position,
                 const Varno::Vector2f& size, Direction direction, const Varno::Point2f& texture_offset,
                 const Varno::Vector2f& texture_size, float opacity);

// The part of the room that the current 2D view shows, in cells of the given
// size: sprites are drawn in pixels with no transform, so it is the view's
// camera over the cell size. Drawing that falls wholly outside it is cut.
struct Cell_Area {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Whether a box overlaps the area widened by `margin` cells on every side.
    bool overlaps(const Varno::Point2f& position, const Varno::Vector2f& size, float margin = 0) const {
        return position.x < x1 + margin && position.x + size.x > x0 - margin && position.y < y1 + margin &&
               position.y + size.y > y0 - margin;
    }
};
Cell_Area visible_cells(int cell_pixels);
