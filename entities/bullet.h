// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bullet: the player's shot, fired from a ladder along the aim. It flies with
// the spin, bounces off walls and floors with a quarter of its speed and
// vanishes after 5 s. Made only during play, never written to a room file.
#pragma once

#include <memory>

#include "entities/entity_base.h"

class Bullet : public Entity_Base {
public:
    static constexpr float bullet_size = 0.25f;
    static constexpr float bullet_flight_limit = 5.0f;

    // `position` is the bullet's upper-left corner.
    Bullet(const std::shared_ptr<Room>& room, const Varno::Point2f& position, const Varno::Vector2f& velocity);
    ~Bullet() override;
    std::shared_ptr<Entity_Base> clone() const override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;
    void on_collide(Direction side) override;

    float get_flight_time() const { return flight_time; }

private:
    float flight_time = 0;
};
