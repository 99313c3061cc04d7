// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lever: switches the spin of its whole room. Used, it flips between the
// normal spin (radius 160, 1.0 rad/s) and the slow wide one (radius 200,
// 0.8 rad/s), plays "trigger_up" or "trigger_down", kicks the pad motors and
// sets every lever of the room to the same position ("lever_left" off,
// "lever_right" on). A death in the room puts the levers back to off.
//
// Room-file properties: "direction" turns the picture (default up);
// "width", "height" (default 1 x 1).
#pragma once

#include "entities/switch_trigger.h"

struct Entity_Kind;

class Lever : public Switch_Trigger {
public:
    Lever();
    ~Lever() override;

    // A room reset switches it off; the trace reports "on".
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    void activate(Activation how) override;
};
