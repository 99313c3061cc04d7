// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that moves only when told, so headless runs repeat exactly.
#pragma once

#include "engine/platform/clock_backend.h"

namespace Varno {

class Manual_Clock : public Clock_Backend {
public:
    double seconds() const override { return now; }
    // Negative or zero amounts are ignored.
    void advance(double by) {
        if (by > 0) now += by;
    }

private:
    double now = 0;
};

}  // namespace Varno
