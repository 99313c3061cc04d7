// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an entity may ask of whoever draws it. Each kind says from its state
// which pictures it shows where (Entity_Base::render); how a picture reaches
// the screen is the painter's, which presentation/ provides, so no entity
// draws anything itself. Positions and sizes are in cells.
#pragma once

#include "engine/core/types.h"
#include "world/direction.h"

class Animation;

// The part of the room the view shows, in cells. Drawing that falls wholly
// outside it is cut.
struct Cell_Area {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Whether a box overlaps the area widened by `margin` cells on every side.
    bool overlaps(const Varno::Point2f& position, const Varno::Vector2f& size, float margin = 0) const {
        return position.x < x1 + margin && position.x + size.x > x0 - margin && position.y < y1 + margin &&
               position.y + size.y > y0 - margin;
    }
};

class Entity_Painter {
public:
    virtual ~Entity_Painter() = default;

    // Window pixels a cell is drawn at.
    virtual int cell_pixels() const = 0;
    virtual Cell_Area shown() const = 0;

    // A named texture over a box, its texture rectangle (0 to 1) turned by
    // the direction; an empty name draws nothing.
    virtual void sprite(const Varno::String& texture, const Varno::Point2f& position, const Varno::Vector2f& size,
                        Direction turn, const Varno::Point2f& texture_offset, const Varno::Vector2f& texture_size,
                        float opacity) = 0;
    // The animation's current frame with its upper-left corner at
    // `position`, mirrored left to right when asked; with `bind` it applies
    // its texture itself, else the caller's texture stands.
    virtual void frame(const Animation& animation, const Varno::Point2f& position, bool mirror, Direction turn,
                       bool bind) = 0;
    // The prompt to press the use key, one cell in size at `position`: the
    // key as the player has bound it.
    virtual void use_key(const Varno::Point2f& position, float opacity) = 0;
    // A short text in a named font, centred on `centre`, at a scale of the
    // font's size.
    virtual void label(const Varno::String& font, const Varno::String& text, const Varno::Point2f& centre, float scale,
                       const Varno::Color& color) = 0;
};
