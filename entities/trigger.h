// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger: the common part of everything the player uses with the action
// button (levers, gate levers, terminals, walking characters). It notices the
// player standing at it, shows the "action_button" prompt two cells above
// itself while the player is within 3 cells, and hands each touch, release and
// use to the kind's `activate`. Triggers neither move nor animate.
//
// Room-file properties: only those every entity reads ("direction", "width",
// "height"; default up, 1 x 1).
#pragma once

#include <memory>

#include "entities/entity_base.h"

class Player;

// How a trigger was used in one step.
enum class Activation : int {
    touching = 0,  // every step while the player's box overlaps the trigger
    released = 1,  // once, in the first step after the overlap ended
    used = 2,      // while touching, in a step with the player's use request set
};

class Trigger : public Entity_Base {
public:
    // Closer than this (centre to centre, squared cells) shows the prompt.
    static constexpr float near_distance_squared = 9.0f;
    // The prompt sits this many cells above the trigger's corner: just over
    // the helmet of a player standing at a floor-level trigger.
    static constexpr float prompt_rise = 2.0f;
    static constexpr float prompt_opacity_near = 0.5f;
    static constexpr float prompt_opacity_active = 1.0f;

    Trigger(const Varno::String& type_name, std::shared_ptr<Animation> animation, const Varno::String& prompt_texture,
            const Varno::Vector2f& size);
    ~Trigger() override;

    void render(Entity_Painter& painter) override;
    // Does not run the entity physics: a trigger stays where it was placed.
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;
    virtual void activate(Activation how) = 0;

    bool is_active() const { return active; }
    bool is_player_near() const { return player_near; }
    const Varno::String& get_prompt_texture() const { return prompt_texture; }

protected:
    // The room's player, or null while there is no room or no player.
    std::shared_ptr<Player> room_player() const;

    Varno::String prompt_texture;
    bool active = false;
    bool player_near = false;
};
