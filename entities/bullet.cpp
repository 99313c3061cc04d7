// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/bullet.h"

using Varno::Point2f;
using Varno::Vector2f;

namespace {

// What is left of the blocked component after a bounce, reversed.
constexpr float bounce_factor = -0.25f;

}  // namespace

Bullet::Bullet(const std::shared_ptr<Room>& room_, const Point2f& position_, const Vector2f& velocity_)
    : Entity_Base("bullet", "bullet", position_, Vector2f(bullet_size, bullet_size), true, Varno::Point2i(1, 1)) {
    transient = true;
    set_velocity(velocity_);
    set_room(room_);
}

Bullet::~Bullet() = default;

std::shared_ptr<Entity_Base> Bullet::clone() const { return make_entity<Bullet>(*this); }

void Bullet::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    Entity_Base::step(seconds, spawned, removed);
    flight_time += seconds;
    if (flight_time >= bullet_flight_limit) removed.push_back(shared_from_this());
}

void Bullet::on_collide(Direction side) {
    // Never lands: the fall step of its first flight step stays for good.
    switch (side) {
    case up:
    case down: velocity.y *= bounce_factor; break;
    case left:
    case right: velocity.x *= bounce_factor; break;
    }
}
