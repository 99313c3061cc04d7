// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/switch_trigger.h"

using Varno::Point2f;
using Varno::Vector2f;

// Gives a trigger two states and a picture for each. The base draws first, prompt included, and
// then render puts the picture chosen by switched_on on top, at the trigger's own position and
// size.
Switch_Trigger::Switch_Trigger(const Varno::String& type_name, const Varno::String& off_picture_,
                               const Varno::String& on_picture_)
    : Trigger(type_name, std::make_shared<Animation>(""), "action_button", Vector2f(1, 1)),
      off_picture(off_picture_),
      on_picture(on_picture_) {}

Switch_Trigger::~Switch_Trigger() = default;

void Switch_Trigger::render(Entity_Painter& painter) {
    Trigger::render(painter);
    painter.sprite(switched_on ? on_picture : off_picture, position, size, direction, Point2f(0, 0), Vector2f(1, 1),
                   1.0f);
}
