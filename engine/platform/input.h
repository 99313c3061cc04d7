// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keys held right now (get_key_state, declared with the keys), text
// typing, and the device the player used last.
#pragma once

#include "engine/core/types.h"
#include "engine/platform/keys.h"

namespace Varno {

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
