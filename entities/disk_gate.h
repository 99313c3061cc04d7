// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Disk_Gate: a gate that is open exactly while the number of disks collected
// in the whole game equals its "number": it opens at that count and closes
// again when one more is taken. Closed, it is drawn as "disk_gate_closed"
// tiles with the number on it; open, only a large faint number shows.
//
// Room-file properties:
//   "number"  the disk count that opens it, a whole number; values of 0 or
//             less are ignored. Default 0, so a disk gate without a number
//             stands open until the first disk of the game is collected.
//   "width", "height"  size in cells (whole numbers); default 1 x 1.
//   "direction"  turn of the tiles of an upright gate; default up.
// Its open state never comes from the room file ("default" is not read).
#pragma once

#include <cstdint>

#include "entities/gate.h"

struct Entity_Kind;

class Disk_Gate : public Gate {
public:
    static constexpr std::int32_t default_number = 0;

    Disk_Gate();
    ~Disk_Gate() override;

    // Keeps its state through a room reset; the trace reports "open".
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    bool set_property(const Varno::String& key, const Varno::String& value) override;
    void render(Entity_Painter& painter) override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;

    std::int32_t get_number() const { return number; }

private:
    std::int32_t number = default_number;
    bool settled = false;  // its first step sets it silently, as the room is entered
};
