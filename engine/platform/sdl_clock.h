// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine clock on SDL's millisecond ticks.
#pragma once

#include "engine/platform/clock_backend.h"

namespace Varno {

class Sdl_Clock : public Clock_Backend {
public:
    double seconds() const override;
};

}  // namespace Varno
