// The engine clock on SDL's millisecond ticks.
#pragma once

#include "engine/clock_backend.h"

namespace Varno {

class Sdl_Clock : public Clock_Backend {
public:
    double seconds() const override;
};

}  // namespace Varno
