// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Laserdisk_Gate: a gate that opens for good once every laserdisk placed in
// its room has been collected (a room without laserdisks opens it at once).
// A death in the room brings the laserdisks back but leaves the gate open.
// Drawn as "laserdisk_gate_open" or "laserdisk_gate_closed" tiles.
//
// Room-file properties:
//   "default"  "open" or "closed" (exact words); default closed.
//   "width", "height"  size in cells (whole numbers); default 1 x 1.
//   "direction"  turn of the tiles of an upright gate; default up.
#pragma once

#include "entities/gate.h"

struct Entity_Kind;

class Laserdisk_Gate : public Gate {
public:
    Laserdisk_Gate();
    ~Laserdisk_Gate() override;

    // Keeps its state through a room reset; the trace reports "open".
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;

private:
    bool settled = false;  // a room with no laserdisks opens it silently on entry
};
