// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keys held right now.
#pragma once

namespace Varno {

// Whether an SDL key (SDLK_...) is held, as the engine's input backend
// has it (headless runs: the keys set with Headless::set_key_held).
bool get_key_state(int sdl_key);

}  // namespace Varno
