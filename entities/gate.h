// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gate: a block of one or more cells that stops movement while closed. Gate
// levers open and close it (each use toggles it); a death in the room puts it
// back to its "default". Drawn as one tile per cell, "gate_open" or
// "gate_closed"; an upright gate turns its tiles by "direction", a lying one
// (wider than high) turns them on their side.
//
// Room-file properties:
//   "default"  "open" or "closed" (exact words); default closed.
//   "width", "height"  size in cells (whole numbers); default 1 x 1.
//   "direction"  turn of the tiles of an upright gate; default up.
#pragma once

#include "entities/entity_base.h"

struct Entity_Kind;

class Gate : public Entity_Base {
public:
    Gate();
    ~Gate() override;

    // A room reset closes it again (or opens it, by "default"); the trace reports "open".
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    bool set_property(const Varno::String& key, const Varno::String& value) override;
    void render(Entity_Painter& painter) override;
    // Back to the "default" property: closed without one, unchanged for a
    // value that is neither "open" nor "closed".
    virtual void reset_to_default();

    void toggle() { set_open(!open); }
    bool is_open() const { return open; }

    // Tiles never reach further than the largest room, whatever the size says.
    static constexpr float max_tiles_per_side = 4096;

protected:
    // For the other gate kinds: their type name and the tile textures.
    Gate(const Varno::String& type_name, const Varno::String& open_texture, const Varno::String& closed_texture);

    // A closed gate is solid, an open one is not; always changed together.
    void set_open(bool on) {
        open = on;
        solid = !on;
    }
    // Handles "default"; true when the value was one of the two words.
    bool apply_default(const Varno::String& value);
    void render_tiles(Entity_Painter& painter, const Varno::String& texture) const;

    bool open = false;
    Varno::String open_texture;
    Varno::String closed_texture;
};
