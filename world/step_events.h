// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What happens in a room that is heard, felt or shown outside it: the room
// writes these down as its step (or the player's input) makes them happen,
// and the play state takes them after each step and hands each on, to the
// sound, to the pad or to the view. The room itself plays, rumbles and
// draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/types.h"

struct Step_Event {
    enum class Kind : std::uint8_t {
        sound,           // `sound` is played once
        rumble,          // the pad's motors run at `left` and `right`, 0 to 1
        message_shown,   // a terminal's panel opens, or shows its next page
        message_closed,  // the panel closes
        respawn,         // the player comes back at the room's entry door
        door_taken,      // the player left by a door: to room `room`, its door `door`
    };
    Kind kind = Kind::sound;
    Varno::String sound;  // the name with its variant already picked (world/sounds.h)
    float left = 0, right = 0;
    Varno::String room, door;  // door_taken: where it leads ("" door: the room's start)

    bool operator==(const Step_Event&) const = default;
};

using Step_Events = std::vector<Step_Event>;

// The door the player left by last among `events`, or null. The player may
// stand in a door for more than one step of a frame; each time it leads to
// the same place.
inline const Step_Event* last_door_taken(const Step_Events& events) {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == Step_Event::Kind::door_taken) return &*it;
    return nullptr;
}
