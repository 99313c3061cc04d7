// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Scenery: fixed one-cell kinds that mostly just sit there.
//
// Barrel ("barrel", texture "barrel"): a solid obstacle.
// Box ("box", texture "box"): a solid obstacle.
// Spike ("spike", texture "spikes"): touching it kills the player.
// Ladder ("ladder", texture "ladder"): the player can climb it.
// Arrow ("arrow"): a sign drawn as "arrow_up", "arrow_down", "arrow_left" or
//   "arrow_right" by its direction; default direction right.
//
// Room-file properties: "direction" (default up; Arrow right), "width" and
// "height" (default 1 x 1).
#pragma once

#include "entities/entity_base.h"

class Barrel : public Entity_Base {
public:
    Barrel();
    ~Barrel() override;
    std::shared_ptr<Entity_Base> clone() const override;
};

class Box : public Entity_Base {
public:
    Box();
    ~Box() override;
    std::shared_ptr<Entity_Base> clone() const override;
};

class Spike : public Entity_Base {
public:
    Spike();
    ~Spike() override;
    std::shared_ptr<Entity_Base> clone() const override;
};

class Ladder : public Entity_Base {
public:
    Ladder();
    ~Ladder() override;
    std::shared_ptr<Entity_Base> clone() const override;
    // A ladder of several cells shows its picture in each of them.
    void render(Entity_Painter& painter) override;
};

class Arrow : public Entity_Base {
public:
    Arrow();
    ~Arrow() override;
    std::shared_ptr<Entity_Base> clone() const override;
    void render(Entity_Painter& painter) override;
};
