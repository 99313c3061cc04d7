// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/enemy.h"

#include <cmath>

#include "world/cell_math.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2i;
using Varno::Vector2f;

namespace {

// The two-frame walk on the 2 x 2 "enemy" sheet.
std::shared_ptr<Animation> enemy_animation() {
    return std::make_shared<Animation>("enemy", Vector2f(1, 1), Point2i(2, 2), std::vector<Point2i>{{1, 0}, {0, 1}});
}

// How near, in cells, the player hears a crawler's steps.
constexpr float hearing_cells = 7.0f;

// The whole part of a coordinate, held to a range that always fits an int.
int whole_part(float v) { return static_cast<int>(std::trunc(safe_coordinate(v))); }

}  // namespace

Point2i floor_cell_ahead(const Entity_Base& walker, bool toward_right) {
    const Varno::Point2f p = walker.get_position();
    const Vector2f s = walker.get_size();
    // A 1 x 1 walker at (3.5, 5) looks at cell (4, 6) going right and at (3, 6) going left.
    return Point2i(whole_part(toward_right ? p.x + s.x : p.x), whole_part(p.y + s.y));
}

bool has_floor_at(const Room& room, const Point2i& cell) {
    // A cell without a solid kind is not yet a gap, since a solid entity in it can still carry the
    // walker.
    const Cell_Kind* kind = room.get_cell(cell);
    if (kind && kind->solid) return true;
    for (Entity_Base* const e : room.entities_in_cells(cell, Point2i(0, 0)))
        if (e && e->is_solid()) return true;
    return false;
}

Enemy::Enemy() : Entity_Base("enemy", enemy_animation(), Varno::Point2f(0, 0), Vector2f(1, 1), true) { deadly = true; }

Enemy::~Enemy() = default;

std::shared_ptr<Entity_Base> Enemy::clone() const { return make_entity<Enemy>(*this); }

void Enemy::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    if (on_ground) {
        const std::shared_ptr<Room> owner = room.lock();
        velocity.x = walk_right ? speed : -speed;
        if (owner && !has_floor_at(*owner, floor_cell_ahead(*this, walk_right))) walk_right = !walk_right;
    }
    Entity_Base::step(seconds, spawned, removed);
    // Each leg's tick, heard only near the player so a room of crawlers is no din.
    const std::size_t now = animation->current_frame();
    if (now != frame && on_ground) {
        const std::shared_ptr<Room> owner = room.lock();
        const auto& player = owner ? owner->get_player() : nullptr;
        if (player) {
            const Varno::Vector2f apart = player->get_center() - get_center();
            if (std::fabs(apart.x) <= hearing_cells && std::fabs(apart.y) <= hearing_cells) emit_sound(Sound::crawler);
        }
    }
    frame = now;
}

void Enemy::on_collide(Direction side) {
    Entity_Base::on_collide(side);
    // Turn away from the wall it ran into.
    if (side == left) walk_right = true;
    // Hits from above or below leave the walking direction alone.
    if (side == right) walk_right = false;
}
