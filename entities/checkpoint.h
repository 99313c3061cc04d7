// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoint: a beacon on a floor. Once the player has touched it, a death in
// the room brings the player back beside it instead of at the door it came
// in by, so a tall room with several hard places costs one of them per
// death, not the whole climb. The latest beacon touched is the one that
// counts; leaving the room or restarting it forgets them all (the room is
// read afresh). It never collides and never changes how anything moves.
//
// Room-file properties: "width", "height" (default 1 x 1); the player comes
// back standing on the beacon's bottom edge, at its left side.
#pragma once

#include "entities/entity_base.h"

struct Entity_Kind;

class Checkpoint : public Entity_Base {
public:
    Checkpoint();
    ~Checkpoint() override;

    // The trace reports "on" once the player has touched it.
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    void render(Entity_Painter& painter) override;

    // The living player touches it: the room's deaths now bring it back here.
    void reach(const Entity_Base& player);
    bool is_reached() const { return reached; }

private:
    bool reached = false;
};
