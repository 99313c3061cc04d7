// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/room_events.h"

#include "engine/platform/joysticks.h"
#include "presentation/sound_effects.h"

namespace {

// The pad in the player's hands: the game rumbles only the first one.
constexpr int rumble_pad = 0;

}  // namespace

void play_room_events(const Step_Events& events) {
    for (const Step_Event& e : events) {
        switch (e.kind) {
        case Step_Event::Kind::sound: play_sound_named(e.sound); break;
        case Step_Event::Kind::rumble: Varno::get_Joysticks().set_xinput_vibration(rumble_pad, e.left, e.right); break;
        default: break;
        }
    }
}
