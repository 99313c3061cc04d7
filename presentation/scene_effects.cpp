// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "presentation/scene_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/video/video.h"
#include "entities/player.h"
#include "entities/switch_trigger.h"
#include "world/room.h"

using namespace Varno;

namespace {

// A landing throws dust when the fall was at least this fast; slower ones
// (a step down, a ladder's end) stay quiet.
constexpr float landing_speed = 3.0f;
// In cells per second, compared with the size of the horizontal velocity, so running left and
// right count alike.
constexpr float running_speed = 2.0f;
constexpr int steps_between_run_puffs = 7;
constexpr float dust_gravity = -0.6f;  // dust rises a little
// Drag is the share of speed lost per second: over a step of 0.02 s dust keeps 1 - 3.5 * 0.02 =
// 0.93 of its velocity.
constexpr float dust_drag = 3.5f;
constexpr float spark_gravity = 14.0f;
constexpr float spark_drag = 0.8f;

// The dust of the station's floors, light to dark, and the lever's sparks.
const Color dust_colors[] = {Color(1, 0.92f, 0.90f, 0.86f), Color(1, 0.80f, 0.79f, 0.78f),
                             Color(1, 0.66f, 0.66f, 0.70f)};
const Color spark_colors[] = {Color(1, 1.0f, 0.93f, 0.69f), Color(1, 1.0f, 0.77f, 0.28f), Color(1, 0.95f, 0.55f, 0.19f),
                              Color(1, 0.93f, 0.96f, 0.98f)};

}  // namespace

// Scales one draw of the generator linearly onto low to high. Both ends can come up, which is why
// the shade picks stop at 2.99 and 3.99 before truncation.
float Scene_Effects::uniform(float low, float high) {
    return low + (high - low) * float(random() - random.min()) / float(random.max() - random.min());
}

// Dropping the watched room makes the next observe() scan for levers again and reset the player's
// state, even if the room is the same one.
void Scene_Effects::clear() {
    list.clear();
    levers.clear();
    lever_states.clear();
    watched = nullptr;
}

void Scene_Effects::add(const Particle& p) {
    // When full, the oldest make way.
    if (list.size() >= max_particles) list.erase(list.begin());
    list.push_back(p);
}

// The same random side sets both the offset and the sideways speed, so a puff opens outward from
// the feet; push shifts the whole puff. Y grows downward, so the negative speeds lift the dust.
void Scene_Effects::dust(const Point2f& feet, int count, float spread, float push) {
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.kind = Kind::dust;
        const float side = uniform(-1, 1);
        p.position = Point2f(feet.x + side * spread, feet.y - uniform(0.02f, 0.12f));
        p.velocity = Vector2f(side * uniform(1.2f, 3.0f) + push, -uniform(0.2f, 0.8f));
        p.life = uniform(0.4f, 0.7f);
        p.size = uniform(0.14f, 0.26f);
        p.shade = int(uniform(0, 2.99f));
        add(p);
    }
}

void Scene_Effects::sparks(const Point2f& centre, int count) {
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.kind = Kind::spark;
        const float angle = uniform(-2.6f, -0.55f);  // a fan, upward
        const float speed = uniform(2.5f, 6.5f);
        p.position = Point2f(centre.x + uniform(-0.15f, 0.15f), centre.y + uniform(-0.15f, 0.15f));
        p.velocity = Vector2f(std::cos(angle) * speed, std::sin(angle) * speed);
        p.life = uniform(0.3f, 0.7f);
        p.size = i % 3 == 0 ? 0.125f : 0.0625f;
        p.shade = int(uniform(0, 3.99f));
        add(p);
    }
}

// Existing particles move before new ones are added, so a new particle is first drawn at age 0
// where it was born.
void Scene_Effects::observe(const Room& room, float seconds) {
    if (watched != &room) {
        clear();
        watched = &room;
        for (const auto& e : room.get_entities())
            if (auto lever = std::dynamic_pointer_cast<Switch_Trigger>(e)) {
                levers.push_back(lever);
                // Kept at the same index as the lever. Recording the state on entry means a lever
                // that is already on throws no sparks.
                lever_states.push_back(lever->is_switched_on());
            }
        was_on_ground = true;
        fall_speed = 0;
        run_steps = 0;
    }

    for (Particle& p : list) {
        const bool is_dust = p.kind == Kind::dust;
        const float drag = is_dust ? dust_drag : spark_drag;
        // The floor at 0 stops a long step from reversing the motion: dust over 0.3 s would
        // otherwise get a factor of 1 - 1.05 = -0.05.
        p.velocity = p.velocity * std::max(0.0f, 1 - drag * seconds);
        p.velocity.y += (is_dust ? dust_gravity : spark_gravity) * seconds;
        p.position = p.position + p.velocity * seconds;
        p.age += seconds;
        if (is_dust) p.size += 0.35f * seconds;
    }
    // Keeps the order, so the front stays the oldest for add(), and leaves only ages below life
    // for the fading in render().
    list.erase(std::remove_if(list.begin(), list.end(), [](const Particle& p) { return p.age >= p.life; }), list.end());

    const auto* player = dynamic_cast<const Player*>(room.get_player().get());
    const bool alive = player && player->is_alive();
    for (std::size_t i = 0; i < levers.size(); ++i) {
        const auto lever = levers[i].lock();
        if (!lever) continue;
        const bool on = lever->is_switched_on();
        // A death puts the levers back without a hand on them: no sparks.
        if (on != lever_states[i] && alive) sparks(lever->get_center(), 14);
        // Also stored while the player is dead, so a lever put back then does not spark once the
        // player is alive again.
        lever_states[i] = on;
    }

    if (!alive) {
        was_on_ground = true;
        return;
    }
    const bool on_ground = player->is_on_ground() && !player->is_on_ladder();
    const Point2f feet(player->get_center().x, player->get_position().y + player->get_size().y);
    // fall_speed still holds the value from the last step off the ground, since it is only updated
    // there, further down.
    if (on_ground && !was_on_ground && fall_speed >= landing_speed) dust(feet, 12, 0.45f, 0);
    if (on_ground && std::fabs(player->get_velocity().x) >= running_speed) {
        if (++run_steps >= steps_between_run_puffs) {
            run_steps = 0;
            const float behind = player->get_velocity().x > 0 ? -1.0f : 1.0f;
            dust(Point2f(feet.x + behind * 0.3f, feet.y), 2, 0.1f, behind * 0.8f);
        }
    } else {
        // Starts the count at 5, so the second running step reaches 7 and puffs; after that it is
        // every seventh.
        run_steps = steps_between_run_puffs - 2;  // the first stride puffs soon
    }
    if (!on_ground) fall_speed = std::max(0.0f, player->get_velocity().y);
    was_on_ground = on_ground;
}

void Scene_Effects::render(int cell_pixels) const {
    if (list.empty()) return;
    Video& video = get_Video();
    video.unapply_texture();
    video.set_color(Color());
    const float cp = float(cell_pixels);
    // Whole art pixels (a sixteenth of a cell), like every other picture.
    const float art = std::max(1.0f, cp / 16);
    static const std::array<Point2f, 4> no_coordinates{};
    for (const Particle& p : list) {
        const float t = p.age / p.life;
        Color c = p.kind == Kind::dust ? dust_colors[p.shade % 3] : spark_colors[p.shade % 4];
        c.a = p.kind == Kind::dust ? 0.75f * (1 - t) : 1 - t * t;
        // Size and position snap to art pixels. At 48 pixels a cell, art is 3, so a size of 0.2
        // gives 9.6 / 3, rounded to 3, and a side of 9 pixels.
        const float side = std::max(art, std::round(p.size * cp / art) * art);
        const float x0 = std::round(p.position.x * cp / art) * art - std::round(side / 2 / art) * art;
        const float y0 = std::round(p.position.y * cp / art) * art - std::round(side / 2 / art) * art;
        const std::array<Point2f, 4> corners{Point2f(x0, y0), Point2f(x0, y0 + side), Point2f(x0 + side, y0 + side),
                                             Point2f(x0 + side, y0)};
        video.draw_quad(corners, no_coordinates, {c, c, c, c}, &Video::no_string());
    }
}
