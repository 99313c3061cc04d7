// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/lever.h"

#include "entities/entity_kind.h"
#include "entities/player.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Vector2f;

namespace {

// Pad motor strengths (left, right) after switching on and off.
constexpr Vector2f rumble_on(1.0f, 0.5f);
// Mirrors rumble_on, so the player can feel which way the lever went.
constexpr Vector2f rumble_off(0.5f, 1.0f);

}  // namespace

Lever::Lever() : Switch_Trigger("lever", "lever_left", "lever_right") {}

Lever::~Lever() = default;

std::shared_ptr<Entity_Base> Lever::clone() const { return make_entity<Lever>(*this); }

void Lever::activate(Activation how) {
    if (how != Activation::used) return;
    const std::shared_ptr<Room> owner = room.lock();
    // Without a room the lever keeps its position, since there is no spin to switch.
    if (!owner) return;

    // Flipped before anything else, because the room's setting, the sound, the rumble and the
    // other levers are all taken from the new value.
    switched_on = !switched_on;
    owner->set_lever_state(switched_on);
    emit_sound(switched_on ? Sound::trigger_up : Sound::trigger_down);
    if (const std::shared_ptr<Player> player = room_player()) {
        // x drives the left motor and y the right: switching on gives 1.0 and 0.5, switching off
        // 0.5 and 1.0.
        const Vector2f rumble = switched_on ? rumble_on : rumble_off;
        player->rumble_left = rumble.x;
        player->rumble_right = rumble.y;
    }
    // All levers of a room show the room's one spin setting.
    for (const auto& e : owner->get_entities())
        if (auto* lever = dynamic_cast<Lever*>(e.get())) lever->switched_on = switched_on;
}

Entity_Kind Lever::kind() {
    // The hook sets only the lever's own position; it does not call set_lever_state.
    return define_kind<Lever>({
        .reset_with_room = [](Lever& lever) { lever.set_switched_on(false); },
        .state =
            [](const Lever& lever) {
                return Kind_State{{"on", lever.is_switched_on()}};
            },
    });
}
