// Engine-internal glue between the front objects and the headless input and
// clock. Not for game code.
#pragma once

#include <vector>

#include "SDL.h"
#include "engine/types.h"
#include "engine/warnings.h"

namespace Varno::Backend {

bool headless();

double manual_clock();
std::vector<SDL_Event> take_injected_events();
bool injected_key_held(int key);
using Varno::warn;
using Varno::warn_once;

}  // namespace Varno::Backend
