// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Enemy: a deadly creature that paces its platform. It walks right at first
// (1 cell/s), turns round at a wall it bumps into and at a ledge (when the
// cell diagonally below and ahead holds neither a block nor a solid entity),
// and never jumps; in the air it keeps its speed and falls with the spin.
// Touching it kills the player.
//
// Room-file properties: "direction" turns the picture (default up);
// "width", "height" (default 1 x 1).
#pragma once

#include "entities/entity_base.h"

class Enemy : public Entity_Base {
public:
    static constexpr float default_speed = 1.0f;

    Enemy();
    ~Enemy() override;

    std::shared_ptr<Entity_Base> clone() const override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;
    void on_collide(Direction side) override;

    bool is_walking_right() const { return walk_right; }

private:
    float speed = default_speed;
    bool walk_right = true;
    std::size_t frame = 0;  // the walk's frame last step, for its footsteps
};

// The floor test of the walkers (enemies and NPCs): the cell diagonally below
// and ahead of the entity's box, toward +x or -x.
Varno::Point2i floor_cell_ahead(const Entity_Base& walker, bool toward_right);
// True when the cell is a solid kind or holds a solid entity in the room's
// cell index.
bool has_floor_at(const Room& room, const Varno::Point2i& cell);
