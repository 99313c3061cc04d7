// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Disk: the game's main collectible, one per room. Touch it to take it: it
// bursts into sparks, plays "disk" and shakes the pad. The game remembers the
// taken disk by the room's name for the rest of the game (the disk counter
// and disk gates count it); a taken disk stays as an empty mount
// ("disk_collected"), also whenever its room is built again. While waiting it
// gives off a sparkle every 0.4 s.
//
// Room-file properties: "direction" turns the empty mount (default up);
// "width", "height" (default 1 x 1).
#pragma once

#include "entities/collectible.h"
#include "entities/entity_base.h"

struct Entity_Kind;

class Disk : public Entity_Base {
public:
    Disk();
    ~Disk() override;

    // Stays taken for the whole game; the trace reports "collected".
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    // Shows as taken when the room's disk was collected earlier in the game.
    void set_room(const std::shared_ptr<Room>& room) override;
    void render(Entity_Painter& painter) override;
    // Never moves and never animates.
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;

    bool is_collected() const { return collected; }

private:
    bool collected = false;
};
