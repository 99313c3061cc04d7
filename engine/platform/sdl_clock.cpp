// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/sdl_clock.h"

#include "SDL.h"

namespace Varno {

double Sdl_Clock::seconds() const { return SDL_GetTicks() / 1000.0; }

}  // namespace Varno
