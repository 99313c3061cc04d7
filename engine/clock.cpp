#include "SDL.h"
#include "engine/backend.h"
#include "engine/chronometer.h"

namespace Varno {

double engine_seconds() {
    if (Backend::headless()) return Backend::manual_clock();
    return SDL_GetTicks() / 1000.0;
}

}  // namespace Varno
