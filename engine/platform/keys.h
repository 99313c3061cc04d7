// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keys as the engine hands them to the game: SDL's key codes, held here as
// plain numbers so that code that only names keys or asks whether one is
// held (the player reads its keys itself) needs no SDL header; keys.cpp
// checks that the numbers are SDL's. Settings files
// and input scripts written before the move to SDL2 numbered keys the SDL
// 1.2 way (the arrows 273 to 276, F1 282...); those numbers are read through
// the table here, so an old file keeps its keys.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/types.h"

namespace Varno {

using Key = std::int32_t;  // SDL_Keycode

// The keys the game names outside SDL's own code.
constexpr Key key_left_shift = Key(0x400000E1);  // SDLK_LSHIFT

// Whether a key is held, as the engine's input backend has it (headless
// runs: the keys set with Headless::set_key_held).
bool get_key_state(Key key);

// The key an old-style key number stood for; 0 when it stood for none.
Key key_from_old_number(int number);
// The old-style number of a key; 0 for a key that had none.
int old_number_of_key(Key key);
// Numbers below this were written the old way.
constexpr int old_key_number_end = 323;

// Mouse buttons as the game numbers them: SDL's first three, the wheel as
// buttons 4 (up) and 5 (down), pressed and let go at once for each notch,
// and the side buttons as 6 and 7.
constexpr std::uint8_t mouse_wheel_up = 4, mouse_wheel_down = 5;
constexpr std::uint8_t mouse_side_first = 6;

// A key by its SDL name as settings store it, spaces written as '_'
// ("Space", "Left_Shift", "F5", "A"); empty for an unknown key.
String stored_key_name(Key key);
// Reads stored_key_name's names, case aside, with '_' or ' '; none when SDL
// knows no such key.
std::optional<Key> key_from_stored_name(const String& name);

}  // namespace Varno
