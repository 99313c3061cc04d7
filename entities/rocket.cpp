// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/rocket.h"

#include "entities/spark.h"
#include "world/cell_math.h"
#include "world/collision.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// Flies a projectile that tests walls and solid entities itself and bursts into sparks on a hit or
// when its time is up. step runs the base step, checks the cells under the corners, then calls
// on_contacts with what is near. Both tests just set exploded; the end of step acts on it.
constexpr Vector2f rocket_size(1, 1);
constexpr int burst_count = 8;
constexpr float burst_speed = 5.0f;

}  // namespace

Rocket::Rocket(const std::shared_ptr<Room>& room_, const Point2f& launch_point, const Vector2f& velocity_)
    : Entity_Base("rocket", "rocket", launch_point, rocket_size, true, Point2i(1, 1)) {
    transient = true;
    deadly = true;
    // The room never stops it at walls; it tests them itself and explodes.
    collides = false;
    velocity = velocity_;
    set_room(room_);
    // launch_point is the centre: a launch at (5, 5) puts the corner at (4.5, 4.5).
    position -= size / 2;
}

Rocket::~Rocket() = default;

std::shared_ptr<Entity_Base> Rocket::clone() const { return make_entity<Rocket>(*this); }

void Rocket::on_contacts(Entity_Span contacts) {
    Entity_Base::on_contacts(contacts);
    for (Entity_Base* const e : contacts)
        if (e && e != this && e->is_solid() && boxes_overlap_inset(*this, *e)) exploded = true;
}

void Rocket::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    Entity_Base::step(seconds, spawned, removed);
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;

    // Taking 1 from the ceiling leaves out a cell that is merely touched: x = 3 covers column 3
    // alone, x = 3.2 covers 3 and 4. A box of one cell spans at most two each way, so the four
    // corners reach them all.
    const int i0 = cell_floor(position.x), i1 = cell_ceil(position.x + size.x) - 1;
    const int j0 = cell_floor(position.y), j1 = cell_ceil(position.y + size.y) - 1;
    for (const Point2i cell : {Point2i(i0, j0), Point2i(i1, j0), Point2i(i0, j1), Point2i(i1, j1)}) {
        const Cell_Kind* kind = owner->get_cell(cell);
        if (kind && kind->solid) {
            exploded = true;
            break;
        }
    }
    on_contacts(owner->entities_near(position, size));

    flight_time += seconds;
    // Time and hits share one exit, so a rocket that runs out as it hits bursts once.
    if (flight_time >= flight_limit || exploded) {
        removed.push_back(shared_from_this());
        spawn_sparks(spawned, owner, get_center(), burst_count, burst_speed, "rocket");
        spawn_sparks(spawned, owner, get_center(), burst_count, burst_speed, "sparks");
        emit_sound(Sound::rocket);
    }
}
