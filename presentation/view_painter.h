// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The painter the room view hands its entities (entities/entity_painter.h):
// sprites, animation frames, the use key's cap and labels, drawn through the
// engine's video in the current 2D view.
#pragma once

#include "entities/entity_painter.h"

class View_Painter : public Entity_Painter {
public:
    explicit View_Painter(int cell_pixels) : pixels(cell_pixels) {}

    int cell_pixels() const override { return pixels; }
    Cell_Area shown() const override;
    void sprite(const Varno::String& texture, const Varno::Point2f& position, const Varno::Vector2f& size,
                Direction turn, const Varno::Point2f& texture_offset, const Varno::Vector2f& texture_size,
                float opacity) override;
    void frame(const Animation& animation, const Varno::Point2f& position, bool mirror, Direction turn,
               bool bind) override;
    void use_key(const Varno::Point2f& position, float opacity) override;
    void label(const Varno::String& font, const Varno::String& text, const Varno::Point2f& centre, float scale,
               const Varno::Color& color) override;

private:
    int pixels;
};

// The animation's current frame, its upper-left corner at `position`
// (cells). With `bind` the texture is applied here; otherwise the caller
// applied it. A picture with no texture draws nothing.
void draw_frame(const Animation& animation, const Varno::Point2f& position, int cell_pixels, bool mirror,
                Direction direction, bool bind);
