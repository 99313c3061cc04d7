// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/door.h"

#include <cmath>

#include "engine/core/console.h"
#include "entities/entity_kind.h"
#include "world/room.h"

using Varno::Point2f;

// Compares the player's outer side with the door's own, on whichever side edge of the room the
// door stands, and turns a match into a room change. The owning room gets the exit offset first
// and the door-taken event last, so the offset is already in place when the event goes out.
Door::Door() : Entity_Base("door", "", Point2f(), Varno::Vector2f(1, 1), false, Varno::Point2i(1, 1)) {
    at_rest = true;
}

Door::~Door() = default;

std::shared_ptr<Entity_Base> Door::clone() const { return make_entity<Door>(*this); }

void Door::render(Entity_Painter&) {}

bool Door::player_leaves(const Entity_Base& player) const {
    // Edge 0 also stands for a door without a room; try_exit stops that case when its lock comes
    // back empty.
    switch (edge_of_room()) {
    case 0: return std::fabs(player.get_position().x - position.x) <= exit_reach;
    // A one-cell door at x 19 has its outer side at 20, so a one-cell player leaves with x from
    // 18.75 to 19.25.
    case 1: return std::fabs((player.get_position().x + player.get_size().x) - (position.x + size.x)) <= exit_reach;
    default: return false;
    }
}

bool Door::try_exit(const Entity_Base& player) {
    if (!player_leaves(player)) return false;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return false;
    owner->set_exit_offset(position.y + size.y - player.get_previous_position().y);
    const Varno::String target_room = get_property("target_room");
    const Varno::String target_door = get_property("target_door");
    // An empty target is simply no exit; a name that leaves the rooms folder
    // is refused.
    if (target_room.empty()) return false;
    if (!is_safe_room_name(target_room)) {
        if (!refusal_reported) {
            Varno::write_to_console("Door to \"" + target_room + "\" in " + owner->get_file_name() +
                                    " refused: the room name would leave the rooms folder");
            refusal_reported = true;
        }
        return false;
    }
    owner->emit_door_taken(target_room, target_door);
    return true;
}

Entity_Kind Door::kind() { return define_kind<Door>({.keys = {"door_name", "target_room", "target_door"}}); }
