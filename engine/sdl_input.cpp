// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/sdl_input.h"

#include "engine/window.h"

namespace Varno {

// Without an open window SDL is not polled and the list is empty.
std::vector<SDL_Event> Sdl_Input::take_events() {
    std::vector<SDL_Event> events;
    if (!get_Window().is_open()) return events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) events.push_back(event);
    return events;
}

bool Sdl_Input::key_held(int sdl_key) const {
    if (!get_Window().is_open()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    // The table has count entries; a key outside it, such as -1, counts as not held.
    return keys && sdl_key >= 0 && sdl_key < count && keys[sdl_key] != 0;
}

}  // namespace Varno
