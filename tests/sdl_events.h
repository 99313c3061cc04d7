// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events as the window would deliver them, for tests that feed states and
// widgets by hand.
#pragma once

#include "SDL.h"
#include "engine/platform/keys.h"

inline SDL_Event key_event(Varno::Key sym, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

// Typed text as the window's input method hands it over (UTF-8, at most 31
// bytes).
inline SDL_Event text_event(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.type = e.type;
    for (int i = 0; i < 31 && utf8[i]; ++i) e.text.text[i] = utf8[i];
    return e;
}

// The axis is cut to eight bits, so it must lie in 0 to 255.
inline SDL_Event axis_event(int axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.type = e.type;
    e.jaxis.axis = Uint8(axis);
    e.jaxis.value = value;
    return e;
}

inline SDL_Event pad_button_event(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.button = Uint8(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Positions are stored unsigned: an x of -1 would arrive as 65535.
inline SDL_Event mouse_button_event(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    return e;
}

// Only the position is filled in, not the relative movement or the held buttons.
inline SDL_Event mouse_motion_event(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    return e;
}
