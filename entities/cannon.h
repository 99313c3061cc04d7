// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cannon: a fixed launcher that fires a rocket every "interval" seconds, the
// first one "delay" + "interval" seconds after the room starts. Rockets leave
// from its centre at 10 cells/s sideways and 4 x "power" cells/s upward, then
// arc with the spin. Facing "left" or "down" it fires toward -x, "up" or
// "right" toward +x. Only "left" is drawn as "cannon_left"; every other
// direction, "down" included, is drawn as "cannon".
//
// Room-file properties (decimals, as atof reads them; no number reads as 0):
//   "interval"  seconds between shots; default 2.5; at least 0.25 (less
//               reads as 0.25).
//   "delay"     extra seconds before the first shot; default 0; a negative
//               delay reads as 0.
//   "power"     scale of the upward launch speed; default 1.
//   "direction" which way it fires; default up (toward +x).
//   "width", "height" (default 1 x 1).
#pragma once

#include "entities/entity_base.h"

struct Entity_Kind;

class Cannon : public Entity_Base {
public:
    static constexpr float default_interval = 2.5f;
    static constexpr float default_power = 1.0f;
    static constexpr float default_delay = 0.0f;
    static constexpr float min_interval = 0.25f;
    static constexpr float launch_speed_x = 10.0f;
    static constexpr float launch_speed_up = 4.0f;

    Cannon();
    ~Cannon() override;

    // The room-file keys the editor lists for it.
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    bool set_property(const Varno::String& key, const Varno::String& value) override;
    void render(Entity_Painter& painter) override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;

    float get_interval() const { return interval; }
    float get_power() const { return power; }
    float get_delay() const { return delay; }
    float get_fire_clock() const { return fire_clock; }

private:
    float interval = default_interval;
    float fire_clock = 0;
    float power = default_power;
    float delay = default_delay;
};
