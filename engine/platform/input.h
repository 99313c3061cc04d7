// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keys held right now, text typing, and the device the player used last.
#pragma once

#include "engine/core/types.h"

namespace Varno {

// Whether an SDL key (SDLK_...) is held, as the engine's input backend
// has it (headless runs: the keys set with Headless::set_key_held).
bool get_key_state(int sdl_key);

// Which family a pad comes from, for the button prompts shown.
enum class Pad_Kind { xbox, playstation, nintendo, other };

// A device the player plays with.
struct Input_Device {
    bool pad = false;                     // false: the keyboard and mouse
    Pad_Kind pad_kind = Pad_Kind::other;  // for a pad
    String name;                          // the pad's own name; empty for the keyboard
    friend bool operator==(const Input_Device&, const Input_Device&) = default;
};

// The device of the last key, mouse or pad input handed to the game (the
// keyboard and mouse until anything else is used).
const Input_Device& last_input_device();

}  // namespace Varno
