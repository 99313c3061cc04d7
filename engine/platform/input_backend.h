// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the frame loop's input comes from: SDL's events and key state in a
// real window (sdl_input.h), or events and held keys injected by a script or
// a test (script_input.h).
#pragma once

#include <vector>

#include "SDL.h"

namespace Varno {

class Input_Backend {
public:
    virtual ~Input_Backend() = default;
    // The events that came since the last call, oldest first.
    virtual std::vector<SDL_Event> take_events() = 0;
    // Whether an SDL key (SDLK_...) is held.
    virtual bool key_held(int sdl_key) const = 0;
    // Game pads are opened and looked for; injected input brings its own
    // pad events.
    virtual bool uses_pads() const = 0;
    // Typed text comes as SDL_TEXTINPUT events of its own. Injected input
    // has only keys: the frame loop types their characters for them.
    virtual bool types_text() const { return false; }
    // A text field wants typing (the window's input method is on) or not.
    virtual void set_text_input(bool) {}
};

}  // namespace Varno
