// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gate_Lever: opens and closes the room's plain gates. Used, it toggles every
// entity of type "gate" (open ones close, closed ones open, so gates that
// start opposite stay opposite), plays "gate_open" or "gate_close", gives the
// pad a short rumble and sets every gate lever of the room to the same
// position ("gate_lever_left" off, "gate_lever_right" on). Disk gates and
// laserdisk gates are not touched. A death in the room puts it back to off.
//
// Room-file properties: "direction" turns the picture (default up);
// "width", "height" (default 1 x 1).
#pragma once

#include "entities/switch_trigger.h"

struct Entity_Kind;

class Gate_Lever : public Switch_Trigger {
public:
    Gate_Lever();
    ~Gate_Lever() override;

    // A room reset switches it off; the trace reports "on".
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    void activate(Activation how) override;
};
