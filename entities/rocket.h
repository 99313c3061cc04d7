// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rocket: fired by cannons, never placed from or written to a room file. It
// flies in an arc under the spin, passes through nothing: it explodes (sparks
// and a "rocket" sound) in the step its box enters a block cell or clearly
// overlaps a solid entity, or 2.5 s after launch. Touching it kills the player.
#pragma once

#include "entities/entity_base.h"

class Rocket : public Entity_Base {
public:
    static constexpr float flight_limit = 2.5f;

    // Centred on `launch_point`, attached to the room, moving at `velocity`.
    Rocket(const std::shared_ptr<Room>& room, const Varno::Point2f& launch_point, const Varno::Vector2f& velocity);
    ~Rocket() override;

    std::shared_ptr<Entity_Base> clone() const override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;
    // Explodes on a clear overlap with anything solid.
    void on_contacts(Entity_Span contacts) override;

    bool is_exploded() const { return exploded; }
    float get_flight_time() const { return flight_time; }

private:
    bool exploded = false;
    float flight_time = 0;
};
