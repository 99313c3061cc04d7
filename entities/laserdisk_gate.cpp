// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/laserdisk_gate.h"

#include "entities/entity_kind.h"
#include "world/room.h"
#include "world/sounds.h"

// Opens the gate by polling: each step compares the room's placed and collected laserdisk counts
// and opens when they match, 0 and 0 included. `settled` stays false until the first step has
// ended, which keeps an opening in that step silent. Once open, the gate sets at_rest.
Laserdisk_Gate::Laserdisk_Gate() : Gate("laserdisk_gate", "laserdisk_gate_open", "laserdisk_gate_closed") {}

Laserdisk_Gate::~Laserdisk_Gate() = default;

std::shared_ptr<Entity_Base> Laserdisk_Gate::clone() const { return make_entity<Laserdisk_Gate>(*this); }

void Laserdisk_Gate::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    Entity_Base::step(seconds, spawned, removed);
    const std::shared_ptr<Room> owner = room.lock();
    // Nothing here closes it again.
    if (owner && !open && owner->get_laserdisk_total() == owner->get_laserdisks()) {
        // Also clears `solid`, and makes the `open` test above fail from now on, so the sound
        // cannot repeat.
        set_open(true);
        if (settled) emit_sound(Sound::laserdisk_gate_open);
    }
    settled = true;
    // Open for good: nothing more happens to it.
    at_rest = open;
}

Entity_Kind Laserdisk_Gate::kind() {
    // No reset_with_room hook is given, which is what leaves an opened gate open after a death.
    return define_kind<Laserdisk_Gate>({
        .keys = {"default"},
        .rules = {choice_rule("default", {"closed", "open"}, "closed")},
        .state =
            [](const Laserdisk_Gate& gate) {
                return Kind_State{{"open", gate.is_open()}};
            },
    });
}
