// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one named texture over a rectangle of cells.
#pragma once

#include "engine/core/types.h"
#include "entities/entity_painter.h"
#include "world/direction.h"

// Texture coordinates follow the direction as an Animation frame does; a
// direction outside 0 to 3 gives all-zero texture coordinates. An empty
// texture name draws nothing.
void draw_sprite(int cell_pixels, const Varno::String& texture_name, const Varno::Point2f& position,
                 const Varno::Vector2f& size, Direction direction, const Varno::Point2f& texture_offset,
                 const Varno::Vector2f& texture_size, float opacity);

// The part of the room that the current 2D view shows, in cells of the given
// size: sprites are drawn in pixels with no transform, so it is the view's
// camera over the cell size.
Cell_Area visible_cells(int cell_pixels);
