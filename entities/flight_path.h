// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The path a jump would fly, for the dots that show it: a stand-in of the
// flier's box is launched with the jump's velocity and stepped by the room's
// own physics (the entity step) and movement pass, so the dots bend exactly
// as the flight will, and stop where the box first meets something solid.
#pragma once

#include <vector>

#include "engine/core/types.h"

class Room;

struct Flight_Path {
    std::vector<Varno::Point2f> centres;  // the box's centre after each step
    bool hit = false;                     // ended against something solid
};

// Up to `steps` logic steps of flight of a box at `position` leaving at
// `velocity` (zero: no path).
Flight_Path flight_path(Room& room, const Varno::Point2f& position, const Varno::Vector2f& size,
                        const Varno::Vector2f& velocity, int steps);
