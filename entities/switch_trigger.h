// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Switch_Trigger: the part the lever and the gate lever share, a trigger that
// is either off or on and shows one of two pictures over itself for it. The
// kind says what a use switches; every kind keeps its own levers in step.
// Placed only as one of those kinds, so it reads no room-file property of
// its own.
#pragma once

#include "entities/trigger.h"

class Switch_Trigger : public Trigger {
public:
    Switch_Trigger(const Varno::String& type_name, const Varno::String& off_picture, const Varno::String& on_picture);
    ~Switch_Trigger() override;

    void render(Entity_Painter& painter) override;
    virtual void reset_switch() { switched_on = false; }

    bool is_switched_on() const { return switched_on; }
    void set_switched_on(bool on) { switched_on = on; }

protected:
    bool switched_on = false;

private:
    Varno::String off_picture;
    Varno::String on_picture;
};
