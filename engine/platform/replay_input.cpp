// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/replay_input.h"

#include "engine/platform/window.h"

namespace Varno {

// Drains SDL's whole queue while the window is open, keeping quit and window events, and puts them
// ahead of the script's events, which are taken even when the window is closed.
std::vector<SDL_Event> Replay_Input::take_events() {
    std::vector<SDL_Event> events;
    if (get_Window().is_open()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
            case SDL_WINDOWEVENT: events.push_back(event); break;
            default: break;
            }
        }
    }
    for (const SDL_Event& event : Script_Input::take_events()) events.push_back(event);
    return events;
}

}  // namespace Varno
