/*
 * Reads the current engine's clock, assembling an engine first if none exists.
 */
#include "engine/chronometer.h"
#include "engine/engine.h"

namespace Varno {

double engine_seconds() { return get_Engine().clock_backend().seconds(); }

}  // namespace Varno
