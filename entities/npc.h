// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// NPC: a walking terminal. Used, it shows its messages as a Terminal does.
// Every second it picks at random to walk left, walk right or stand (1 cell/s);
// it never turns straight round but stops first, picks again when it bumps
// into something at its side, stops at a drop ahead and never walks toward
// one. In the air it keeps its speed and falls with the spin.
//
// Room-file properties:
//   "message"  the text shown; default "Hello, world!".
//   "alt"      a second text shown on every other use; default none.
//   "direction", "width", "height" as for every entity (up, 1 x 1).
#pragma once

#include <cstdint>

#include "entities/terminal.h"

struct Entity_Kind;

class NPC : public Terminal {
public:
    static constexpr float default_walk_speed = 1.0f;
    // Seconds between random choices of where to walk.
    static constexpr float decision_period = 1.0f;

    enum Walk_Mode : int { walk_left = 0, walk_right = 1, stand = 2 };

    NPC();
    ~NPC() override;

    // The room-file keys the editor lists for it.
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;
    void on_collide(Direction side) override;

    // Picks the next walk at random and restarts the decision timer.
    void choose_walk();

    int get_walk_mode() const { return walk_mode; }
    void set_walk_mode(int mode) { walk_mode = mode; }
    float get_decision_timer() const { return decision_timer; }

private:
    float walk_speed = default_walk_speed;
    std::int32_t walk_mode = stand;
    float decision_timer = decision_period;
};
