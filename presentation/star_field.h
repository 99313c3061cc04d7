// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sky behind the station: 180 stars that drift against the camera's
// movement and turn slowly with the station, faster while the spin is at its
// default rate. One star field is shared by the play state and the title.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/types.h"

namespace Varno {
class Random;
}

constexpr int star_count = 180;

class Star_Field {
public:
    struct Star {
        float x, y;  // unscaled pixels (window pixels divided by the scale)
        float u, v;  // 0 or 0.5: which quarter of the "stars" texture
    };

    Star_Field();
    ~Star_Field();
    Star_Field(const Star_Field&) = delete;
    Star_Field& operator=(const Star_Field&) = delete;

    // Centre on the rectangle and remove all stars (the next step makes a new
    // sky without moving it).
    void reset(const Varno::Rect2f& rect);
    // A new sky over an area of W x H pixels at p pixels a cell.
    void populate(const Varno::Point2i& area, int cell_pixels);
    // One logic step of 0.03 s: follow the room view's camera and turn with
    // the room's spin.
    void step(const Varno::Point2i& area, int cell_pixels, const Varno::Rect2f& camera, float angular_speed);
    // Draws every star one cell in size; the caller sets the 2D view.
    void draw(int cell_pixels);

    const std::vector<Star>& get_stars() const { return stars; }
    std::vector<Star>& get_stars() { return stars; }
    const Varno::Point2f& get_centre() const { return centre; }

private:
    std::unique_ptr<Varno::Random> random;
    std::vector<Star> stars;
    Varno::Point2f centre;
};

Star_Field& get_Star_Field();
