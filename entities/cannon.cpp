// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/cannon.h"

#include <cstdlib>

#include "entities/entity_kind.h"
#include "entities/rocket.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

namespace {

// The leading decimal number of a text, 0 when there is none. strtof reports
// an out-of-range value as infinity instead of leaving it undefined.
float read_decimal(const String& text) {
    const String copy = text;
    return std::strtof(copy.c_str(), nullptr);
}

}  // namespace

Cannon::Cannon() : Entity_Base("cannon", "", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Cannon::~Cannon() = default;

std::shared_ptr<Entity_Base> Cannon::clone() const { return make_entity<Cannon>(*this); }

bool Cannon::set_property(const String& key, const String& value) {
    const bool handled = Entity_Base::set_property(key, value);
    float* field = key == "power" ? &power : key == "interval" ? &interval : key == "delay" ? &delay : nullptr;
    if (!field) return handled;
    *field = read_decimal(value);
    // A cannon fires at most every min_interval seconds, however the file
    // asks: at no interval (or a negative delay) it fired every step and
    // buried the room in rockets and sparks.
    if (field == &interval && interval < min_interval) interval = min_interval;
    if (field == &delay && delay < 0) delay = 0;
    return true;
}

void Cannon::render(Entity_Painter& painter) {
    painter.sprite(direction == left ? "cannon_left" : "cannon", position, size, up, Point2f(0, 0), Vector2f(1, 1),
                   1.0f);
}

void Cannon::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    Entity_Base::step(seconds, spawned, removed);
    fire_clock += seconds;
    if (!(delay + interval <= fire_clock)) return;

    // Only the interval is taken off, so the delay counts once.
    fire_clock -= interval;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    const float sign = (direction == down || direction == left) ? -1.0f : 1.0f;
    const Vector2f launch(sign * launch_speed_x, -launch_speed_up * power);
    spawned.push_back(make_entity<Rocket>(owner, get_center(), launch));
    emit_sound(Sound::cannon);
}

Entity_Kind Cannon::kind() {
    // Seconds and cells a second: beyond an hour or a thousand cells a
    // second a value is a slip of the keyboard.
    return define_kind<Cannon>(
        {.keys = {"interval", "delay", "power"},
         .rules = {decimal_rule("interval", min_interval, 3600, "the kind's own"),
                   decimal_rule("delay", 0, 3600, "none"), decimal_rule("power", 0, 1000, "the kind's own")}});
}
