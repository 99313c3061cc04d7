// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/script_input.h"

namespace Varno {

// Hands the queued events over by swapping them into an empty vector, so each is delivered once,
// while held keys stay until released or cleared.
std::vector<SDL_Event> Script_Input::take_events() {
    std::vector<SDL_Event> out;
    out.swap(events);
    return out;
}

void Script_Input::set_key_held(int sdl_key, bool held) {
    if (held)
        keys.insert(sdl_key);
    else
        keys.erase(sdl_key);
}

void Script_Input::clear() {
    events.clear();
    keys.clear();
}

}  // namespace Varno
