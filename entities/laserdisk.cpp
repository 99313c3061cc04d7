// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/laserdisk.h"

#include "entities/collectible.h"
#include "entities/entity_kind.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Vector2f;

namespace {

constexpr float rumble_strength = 0.9f;

}  // namespace

Laserdisk::Laserdisk()
    : Entity_Base("laserdisk", "laserdisk", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Laserdisk::~Laserdisk() = default;

std::shared_ptr<Entity_Base> Laserdisk::clone() const {
    auto copy = make_entity<Laserdisk>(*this);
    // A copy is one more laserdisk for the room to count, so it must be one
    // the player can still take, whatever became of the original.
    copy->collected = false;
    copy->at_rest = false;
    return copy;
}

// Every call with a room adds one to that room's total, so call it once per placement; a null room
// only detaches.
void Laserdisk::set_room(const std::shared_ptr<Room>& room_) {
    Entity_Base::set_room(room_);
    if (room_) room_->add_laserdisk_total();
}

void Laserdisk::render(Entity_Painter& painter) {
    if (!collected) Entity_Base::render(painter);
}

void Laserdisk::step(float seconds, Entity_List& spawned, Entity_List&) {
    // Taken until a room reset brings it back.
    at_rest = collected;
    if (collected) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    take_when_touched(*this, owner, seconds, sparkle_clock, last_sparkle, spawned, "laserdisk", rumble_strength, [&] {
        collected = true;
        owner->add_laserdisk();
    });
}

Entity_Kind Laserdisk::kind() {
    return define_kind<Laserdisk>({
        .reset_with_room = [](Laserdisk& disk) { disk.make_collectable(); },
        .state =
            [](const Laserdisk& disk) {
                return Kind_State{{"collected", disk.is_collected()}};
            },
        .edited =
            [](Room& room, const Laserdisk& disk, bool back) {
                if (back)
                    room.laserdisk_returned(disk.is_collected());
                else
                    room.laserdisk_left(disk.is_collected());
            },
    });
}

// Repeated calls count once; without a living room the disk is still marked.
void Laserdisk::mark_taken() {
    if (collected) return;
    collected = true;
    if (const std::shared_ptr<Room> owner = room.lock()) owner->add_laserdisk();
}
