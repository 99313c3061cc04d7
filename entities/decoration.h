// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoration: a piece of scenery a designer places by hand (a lamp, a screen,
// a fan, a sign...), drawn from the room's zone pictures beside the scenery
// the room's cells give it. It never collides, never harms and never changes
// how anything moves; the room's logic steps over it.
//
// Room-file properties:
//   "piece"  what it is: lamp, cable, floor_a, floor_b, screen, fan, warning,
//            sconce, wall_a, wall_b, sign or vent (default vent). A word it
//            does not know shows a vent.
//   "width", "height" as for every kind, though a piece covers one cell.
#pragma once

#include "entities/entity_base.h"

struct Entity_Kind;

class Decoration : public Entity_Base {
public:
    Decoration();
    ~Decoration() override;

    static Entity_Kind kind();
    std::shared_ptr<Entity_Base> clone() const override;
    // Drawn by the room view with the room's other scenery.
    void render(Entity_Painter&) override {}
};
