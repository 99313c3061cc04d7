// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/gate_lever.h"

#include "entities/entity_kind.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "world/room.h"
#include "world/sounds.h"

namespace {

// Lets one use flip the room's plain gates and bring its gate levers into line. activate flips
// this lever first, then walks the room's entities once, toggling gates and copying the new
// position to the levers, and ends with the sound and the rumble. The reset hook in kind only sets
// its lever off and touches no gate.
constexpr float rumble_strength = 0.3f;

}  // namespace

Gate_Lever::Gate_Lever() : Switch_Trigger("gate_lever", "gate_lever_left", "gate_lever_right") {}

Gate_Lever::~Gate_Lever() = default;

std::shared_ptr<Entity_Base> Gate_Lever::clone() const { return make_entity<Gate_Lever>(*this); }

void Gate_Lever::activate(Activation how) {
    if (how != Activation::used) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;

    switched_on = !switched_on;
    for (const auto& e : owner->get_entities()) {
        if (!e) continue;
        // Only plain gates: the other gate kinds open by their own rules.
        if (e->get_type_name() == "gate") {
            // The type name is tested as well because Laserdisk_Gate also derives from Gate and
            // would pass the cast.
            if (auto* gate = dynamic_cast<Gate*>(e.get())) gate->toggle();
        }
        if (auto* other = dynamic_cast<Gate_Lever*>(e.get())) other->switched_on = switched_on;
    }
    // The sound follows the lever, not the gates: a gate that started open closes to the opening
    // sound.
    emit_sound(switched_on ? Sound::gate_open : Sound::gate_close);
    if (const std::shared_ptr<Player> player = room_player()) {
        player->rumble_left = rumble_strength;
        player->rumble_right = rumble_strength;
    }
}

Entity_Kind Gate_Lever::kind() {
    return define_kind<Gate_Lever>({
        .reset_with_room = [](Gate_Lever& lever) { lever.set_switched_on(false); },
        .state =
            [](const Gate_Lever& lever) {
                return Kind_State{{"on", lever.is_switched_on()}};
            },
    });
}
