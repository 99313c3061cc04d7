// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Effects that are only pictures: dust where the player lands and runs, and
// sparks where a lever is pulled. They watch the room after each logic step
// rather than being told by the entities, draw from a generator of their
// own, and are never read by the game, so play and every trace stay the
// same with or without them.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/types.h"

class Room;
class Switch_Trigger;

class Scene_Effects {
public:
    enum class Kind { dust, spark };
    struct Particle {
        Kind kind = Kind::dust;
        Varno::Point2f position;   // centre, in cells
        Varno::Vector2f velocity;  // cells per second
        float age = 0, life = 1;
        float size = 0.2f;  // side, in cells
        int shade = 0;      // which of the kind's colours
    };

    static constexpr std::size_t max_particles = 320;

    // Looks at the room as the last logic step left it and moves the
    // particles on by `seconds`. A different room starts afresh.
    void observe(const Room& room, float seconds);
    void clear();
    // In the room view's camera: the 2D view must be set to it.
    void render(int cell_pixels) const;

    const std::vector<Particle>& particles() const { return list; }

private:
    void add(const Particle& p);
    void dust(const Varno::Point2f& feet, int count, float spread, float push);
    void sparks(const Varno::Point2f& centre, int count);
    float uniform(float low, float high);

    const Room* watched = nullptr;
    std::vector<std::weak_ptr<Switch_Trigger>> levers;
    std::vector<bool> lever_states;
    bool was_on_ground = true;
    float fall_speed = 0;
    int run_steps = 0;
    std::vector<Particle> list;
    // Its own sequence: the game's generator is never drawn from here.
    std::minstd_rand random{20270102u};
};
