// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input for a replay in a real window: the script's events and held keys,
// as Script_Input injects them, and of the window's own events only those
// that keep it alive (closing it, a resize, exposure, focus). The keyboard,
// mouse and pads of whoever watches do not reach the game.
#pragma once

#include "engine/platform/script_input.h"

namespace Varno {

class Replay_Input : public Script_Input {
public:
    std::vector<SDL_Event> take_events() override;
};

}  // namespace Varno
