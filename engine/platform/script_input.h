// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input injected by a script, a replay or a test: queued events delivered
// at the next frame, and keys held until let go.
#pragma once

#include <set>

#include "engine/platform/input_backend.h"

namespace Varno {

class Script_Input : public Input_Backend {
public:
    std::vector<SDL_Event> take_events() override;
    bool key_held(int sdl_key) const override { return keys.count(sdl_key) != 0; }
    bool uses_pads() const override { return false; }

    void inject(const SDL_Event& event) { events.push_back(event); }
    void set_key_held(int sdl_key, bool held);
    // Nothing queued, nothing held.
    void clear();

private:
    std::vector<SDL_Event> events;
    std::set<int> keys;
};

}  // namespace Varno
