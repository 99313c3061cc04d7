// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Laserdisk: a collectible that belongs to its room. Touch it to take it: it
// bursts into sparks, plays "disk", shakes the pad and counts toward the
// room's laserdisks; once all of a room's laserdisks are taken its laserdisk
// gates open. A taken laserdisk vanishes; a death in the room brings every
// laserdisk back. While waiting it gives off a sparkle every 0.4 s.
//
// Room-file properties: "direction" turns the picture (default up);
// "width", "height" (default 1 x 1).
#pragma once

#include "entities/entity_base.h"

struct Entity_Kind;

class Laserdisk : public Entity_Base {
public:
    Laserdisk();
    ~Laserdisk() override;

    // A room reset brings it back; the trace reports "collected"; the room's
    // laserdisk counts follow when the editor takes it out or puts it back.
    static Entity_Kind kind();

    // The copy waits to be taken even when this one was.
    std::shared_ptr<Entity_Base> clone() const override;
    // Counts this laserdisk among the room's placed ones.
    void set_room(const std::shared_ptr<Room>& room) override;
    void render(Entity_Painter& painter) override;
    // Never moves and never animates.
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;

    bool is_collected() const { return collected; }
    // The room's reset after a death puts it back.
    void make_collectable() {
        collected = false;
        at_rest = false;
        disturb();
    }
    // Taken without a touch, counted by the room (the room checker starts
    // rooms part played).
    void mark_taken();

private:
    bool collected = false;
    float last_sparkle = 0;
    float sparkle_clock = 0;
};
