// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/checkpoint.h"

#include "entities/entity_kind.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::Vector2f;

Checkpoint::Checkpoint() : Entity_Base("checkpoint", "", Point2f(), Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Checkpoint::~Checkpoint() = default;

std::shared_ptr<Entity_Base> Checkpoint::clone() const { return make_entity<Checkpoint>(*this); }

void Checkpoint::reach(const Entity_Base& player) {
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    const Point2f spawn(position.x, position.y + size.y - player.get_size().y);
    if (const auto& now = owner->get_checkpoint(); now && now->x == spawn.x && now->y == spawn.y) return;
    // Every other beacon of the room goes dark: only the latest one counts.
    for (const auto& e : owner->get_entities())
        if (auto* other = dynamic_cast<Checkpoint*>(e.get())) other->reached = false;
    reached = true;
    owner->set_checkpoint(spawn);
    emit_sound(Sound::respawn);
}

void Checkpoint::render(Entity_Painter& painter) {
    // The sheet holds the dark beacon on its left half and the lit one on its right.
    painter.sprite("checkpoint", position, size, up, Point2f(reached ? 0.5f : 0.0f, 0), Vector2f(0.5f, 1), 1.0f);
}

Entity_Kind Checkpoint::kind() {
    return define_kind<Checkpoint>({
        .state =
            [](const Checkpoint& c) {
                return Kind_State{{"on", c.is_reached()}};
            },
    });
}
