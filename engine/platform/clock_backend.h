// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine clock behind every Chronometer: SDL's tick count in a real run
// (sdl_clock.h), a clock moved by hand in a headless one (manual_clock.h).
#pragma once

namespace Varno {

class Clock_Backend {
public:
    virtual ~Clock_Backend() = default;
    // Seconds since the clock started.
    virtual double seconds() const = 0;
};

}  // namespace Varno
