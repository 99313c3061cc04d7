// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/npc.h"

#include "entities/enemy.h"
#include "entities/entity_kind.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2i;
using Varno::Vector2f;

namespace {

// The walking loop on the 2 x 2 "npc" sheet.
std::shared_ptr<Animation> npc_animation() {
    // Four frames from three cells: the first cell comes back between the two others.
    return std::make_shared<Animation>("npc", Vector2f(1, 1), Point2i(2, 2),
                                       std::vector<Point2i>{{0, 0}, {0, 1}, {0, 0}, {1, 0}});
}

// Divisor that brings game_random() into 0 up to but not including 1, provided its results stay
// below this number.
constexpr int random_range = 32768;
constexpr int walk_mode_count = 3;

}  // namespace

NPC::NPC() : Terminal("npc", npc_animation(), "action_button", Vector2f(1, 1)) { dynamic = true; }

NPC::~NPC() = default;

std::shared_ptr<Entity_Base> NPC::clone() const { return make_entity<NPC>(*this); }

void NPC::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    decision_timer -= seconds;
    if (decision_timer <= 0) choose_walk();

    // Only a walker on the ground is steered; in the air it keeps the velocity it had.
    if (on_ground) {
        const std::shared_ptr<Room> owner = room.lock();
        if (walk_mode == walk_right) {
            velocity.x = walk_speed;
            // Only the mode changes here: velocity.x keeps walk_speed for this step and drops to 0
            // on the next one.
            if (owner && !has_floor_at(*owner, floor_cell_ahead(*this, true))) walk_mode = stand;
        } else if (walk_mode == walk_left) {
            velocity.x = -walk_speed;
            if (owner && !has_floor_at(*owner, floor_cell_ahead(*this, false))) walk_mode = stand;
        } else {
            velocity.x = 0;
        }
        velocity.y = 0;
    }
    Trigger::step(seconds, spawned, removed);
    Entity_Base::step(seconds, spawned, removed);
}

void NPC::choose_walk() {
    // Restarted on every call, so a choice forced by a collision also puts off the next timed one
    // by a full period.
    decision_timer = decision_period;
    const int old_mode = walk_mode;
    const int n = game_random();
    // Scales the draw to 0, 1 or 2: 20000 / 32768 * 3 is about 1.83, cut to 1. The next line turns
    // a result outside the modes into stand.
    walk_mode = static_cast<int>(static_cast<float>(n) / random_range * walk_mode_count);
    if (walk_mode < walk_left || walk_mode > stand) walk_mode = stand;
    // Never straight round: stop first.
    if ((old_mode == walk_left && walk_mode == walk_right) || (old_mode == walk_right && walk_mode == walk_left))
        walk_mode = stand;

    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    // Away from a drop; the left test comes last and wins when both sides drop.
    if (!has_floor_at(*owner, floor_cell_ahead(*this, true))) walk_mode = walk_left;
    // Both floor tests override the stop-first rule above, so a walker can be sent straight back
    // from a drop.
    if (!has_floor_at(*owner, floor_cell_ahead(*this, false))) walk_mode = walk_right;
}

void NPC::on_collide(Direction side) {
    Entity_Base::on_collide(side);
    // Floor and ceiling hits are left out, or standing on the ground could trigger new choices.
    if (side == left || side == right) choose_walk();
}

Entity_Kind NPC::kind() { return define_kind<NPC>({.keys = {"message", "alt"}}); }
