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
