// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/disk.h"

#include "entities/collectible.h"
#include "entities/entity_kind.h"
#include "world/play_services.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Vector2f;

namespace {

constexpr float rumble_strength = 1.0f;

}  // namespace

Disk::Disk() : Entity_Base("disk", "disk", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Disk::~Disk() = default;

std::shared_ptr<Entity_Base> Disk::clone() const { return make_entity<Disk>(*this); }

void Disk::set_room(const std::shared_ptr<Room>& room_) {
    Entity_Base::set_room(room_);
    // The flag is only ever raised here, never cleared, so a null room or one without play state
    // leaves a taken disk taken.
    if (room_ && room_->get_play_state() && room_->get_play_state()->is_collected(room_->get_name())) collected = true;
}

void Disk::render(Entity_Painter& painter) {
    if (!collected) {
        Entity_Base::render(painter);
        return;
    }
    painter.sprite("disk_collected", position, size, direction, Point2f(0, 0), Vector2f(1, 1), 1.0f);
}

// The base step is not called, and the unnamed removal list stays untouched because a taken disk
// remains as its mount. at_rest is set before the touch test, so it turns true on the step after
// the taking.
void Disk::step(float seconds, Entity_List& spawned, Entity_List&) {
    // Taken for good: nothing more happens to it.
    at_rest = collected;
    if (collected) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    // Capturing by reference is sound because the callback runs, if at all, before
    // take_when_touched returns.
    take_when_touched(*this, owner, seconds, effect_clock, last_effect, spawned, "disk", rumble_strength, [&] {
        collected = true;
        // Stored under the room's name, the same key set_room looks up when the room is built
        // again.
        if (Play_Services* play = owner->get_play_state()) play->add_collected(owner->get_name());
    });
}

Entity_Kind Disk::kind() {
    return define_kind<Disk>({
        .state =
            [](const Disk& disk) {
                return Kind_State{{"collected", disk.is_collected()}};
            },
    });
}
