// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/star_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/video/renderables.h"
#include "engine/video/video.h"
#include "presentation/room_view.h"
#include "world/logic_step.h"
#include "world/room.h"

using namespace Varno;

namespace {
// The sky turns an eighth as fast as the station's default spin, and a fifth
// of that while the spin is changed.
constexpr float turn_share = 0.125f;
constexpr float slow_turn_rate = 0.2f;
// The stars turn about a point this many unscaled pixels (times the scale)
// above the middle of the area.
constexpr int turn_centre_height = 160;
// Stars move a sixteenth of the camera's movement.
constexpr float parallax_divisor = 16.0f;
// How far, in unscaled pixels, a star may pass the right, top or bottom edge before it is placed
// again. The left edge has no such slack: a star goes as soon as it is wholly outside.
constexpr int margin = 128;
constexpr int reentry_band = 256;
}  // namespace

// The seed is one draw from std::rand, taken when the field is built.
Star_Field::Star_Field() : random(std::make_unique<Random>(static_cast<std::uint32_t>(std::rand()))) {}

// Defined here because the header only declares Random, and unique_ptr needs the whole type to
// delete it.
Star_Field::~Star_Field() = default;

Star_Field& get_Star_Field() {
    static Star_Field field;
    return field;
}

// The generator is not seeded again, so it carries on from where it was when the next sky is made.
void Star_Field::reset(const Rect2f& rect) {
    centre = rect.centre();
    stars.clear();
}

void Star_Field::populate(const Point2i& area, int cell_pixels) {
    stars.clear();
    // Whole-number scale, held at 1 or more because the lines below divide by it.
    const int s = std::max(1, cell_pixels / base_cell_pixels);
    // A star's size in unscaled pixels. It exceeds the base when the cell size is no multiple of
    // it: with a base of 16, cells of 40 pixels give s = 2 and unit = 20.
    const float unit = float(cell_pixels) / float(s);
    for (int i = 0; i < star_count; ++i) {
        Star star{};
        star.x = random->frand_lte() * (float(area.x / s) - unit);
        star.y = random->frand_lte() * (float(area.y / s) - unit);
        // Flooring twice a number below 1 gives 0 or 1, hence 0 or 0.5. A draw of exactly 1 would
        // point past the texture, so frand_lt is used here.
        star.u = 0.5f * std::floor(2 * random->frand_lt());
        star.v = 0.5f * std::floor(2 * random->frand_lt());
        stars.push_back(star);
    }
}

void Star_Field::step(const Point2i& area, int cell_pixels, const Rect2f& camera, float angular_speed) {
    const Point2f new_centre = camera.centre();
    Point2f old_centre = centre;
    // Stored before the headless return, so the first drawn step after undrawn ones sees one step
    // of movement and not the whole way since.
    centre = new_centre;
    // Frames that draw nothing need no sky; it has a generator of its own, so
    // nothing else draws other numbers for it.
    if (!Headless::drawing()) return;
    if (stars.empty()) {
        // A new sky has not lived through the move from the old centre, so its movement for this
        // step is made zero; it still turns.
        old_centre = new_centre;
        populate(area, cell_pixels);
    }

    const int s = std::max(1, cell_pixels / base_cell_pixels);
    const float fs = float(s);
    const float unit = float(cell_pixels) / fs;
    const int W = area.x, H = area.y;
    const Vector2f m = (new_centre - old_centre) / fs;

    // An exact comparison: every speed other than 1, higher or lower, gets the slow rate.
    const float rate = angular_speed == 1.0f ? 1.0f : slow_turn_rate;
    const Quaternion q = Quaternion::Axis_Angle(Vector3f(0, 0, -1), rate * logic_step_seconds * turn_share);

    const float half_w = float(W / (2 * s));
    const float half_h = float(H / (2 * s));
    for (Star& star : stars) {
        // The star seen from the turning point, which lies at (half_w, half_h - turn_centre_height
        // * s).
        const Vector3f rel(star.x - half_w, star.y - half_h + float(turn_centre_height * s), 0);
        // d is how far one turn would carry the star, and r is d turned once more. As r is
        // subtracted below, the stars turn against q.
        const Vector3f d = q * rel - rel;
        const Vector3f r = q * Vector3f(d.x, d.y, 0);
        const Vector2f shift = m / parallax_divisor + Vector2f(r.x, r.y);
        star.x -= shift.x;
        star.y -= shift.y;

        const float reentry_y_span = float((H + reentry_band) / s) - unit;
        // The four tests are one chain, so a star is placed again at most once a step, even past a
        // corner.
        if (star.x + unit < 0) {
            const float j = float(random->rand()) / 32768.0f;
            // A random share of this step's shift moves the star in from the right edge, so stars
            // that leave together do not return in one column.
            star.x = (float(W) - j * shift.x) / fs - unit;
            star.y = random->frand_lte() * reentry_y_span - float(margin / s);
        } else if (star.x > float(W / s + margin)) {
            // A star that left on the right has a negative shift.x, so the minus sign puts it at
            // or just inside the left edge.
            star.x = -random->frand_lt() * shift.x / fs;
            star.y = random->frand_lte() * reentry_y_span - float(margin / s);
        } else if (star.y + unit < -float(margin)) {
            star.x = random->frand_lte() * (float(W / s) - unit);
            star.y = (float(H) - random->frand_lt() * (shift.y + reentry_band)) / fs - unit - float(margin / s);
        } else if (star.y > float(H / s + margin)) {
            star.x = random->frand_lte() * (float(W / s) - unit);
            star.y = (float(margin) - random->frand_lt() * (shift.y + reentry_band)) / fs;
        }
    }
}

void Star_Field::draw(int cell_pixels) {
    const int s = std::max(1, cell_pixels / base_cell_pixels);
    const float p = float(cell_pixels);
    Video& video = get_Video();
    video.set_color(Color());
    video.apply_texture(get_Textures()["stars"]);
    Texture* const texture = video.texture_for(nullptr);
    const std::array<Color, 4> white{Color(), Color(), Color(), Color()};
    for (const Star& star : stars) {
        // Snapped to whole pixels after scaling: x = 10.3 at scale 2 is drawn at 20.
        const float x0 = std::floor(float(s) * star.x), y0 = std::floor(float(s) * star.y);
        const float x1 = x0 + p, y1 = y0 + p;
        const std::array<Point2f, 4> corners{Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)};
        const std::array<Point2f, 4> tex{Point2f(star.u, star.v), Point2f(star.u, star.v + 0.5f),
                                         Point2f(star.u + 0.5f, star.v + 0.5f), Point2f(star.u + 0.5f, star.v)};
        video.draw_quad(corners, tex, white, texture);
    }
    video.unapply_texture();
}
