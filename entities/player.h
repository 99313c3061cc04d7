// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Player: the entity the person at the keys controls. Walks on the floor of
// the turning room, jumps (9.6 cells/s, then bent by the spin), climbs ladders
// and jumps off them along the aim, shoots from ladders, dies on a deadly touch
// and comes back at the room's entry door 2 s later, leaves through edge doors,
// and drives the pad's two motors. Never placed from or written to room files.
//
// Keys read directly: direction_keys, by default 'a', 'd' (walk), 'w', 's'
// (climb); the play state sets them from the player's controls. Each
// overrides the stick unless both of a pair or neither are held.
//
// Aiming from the keyboard: on a ladder, while the aim key (Left Shift) is
// held, the climbing keys turn the aim up and down and the walking keys
// choose its side; the aim stays when the key is let go, until a direction
// key is pressed alone, so that the jump may come after.
#pragma once

#include <memory>
#include <vector>

#include "engine/platform/keys.h"
#include "entities/entity_base.h"

class Player : public Entity_Base {
public:
    static constexpr float player_width = 1.0f;
    static constexpr float player_height = 1.5f;
    static constexpr int initial_quiet_steps = 2;

    explicit Player(const std::shared_ptr<Room>& room);
    ~Player() override;

    std::shared_ptr<Entity_Base> clone() const override;
    void render(Entity_Painter& painter) override;
    void step(float seconds, Entity_List& spawned, Entity_List& removed) override;
    void on_collide(Direction side) override;
    void on_contacts(Entity_Span contacts) override;
    void on_still() override;

    void request_shoot() { shoot_request = true; }
    void die();
    // A deadly touch with the harmless assist on: no death; the player is
    // put back where it last stood on the ground (the entry door's spot if
    // it has not stood yet in this room: its checkpoint or its entry door), still, and for hurt_grace_seconds
    // nothing deadly touches it, so a foe over that spot cannot trap it.
    void shrug_off_hit();
    // Seconds left in which deadly touches do nothing (after a harmless hit).
    float get_hurt_grace() const { return hurt_grace; }

    bool is_alive() const { return alive; }
    bool is_on_ladder() const { return no_gravity; }
    bool is_aim_hidden() const { return aim_hidden; }
    const Varno::Vector2f& get_aim_direction() const { return aim_direction; }
    float get_death_timer() const { return death_timer; }
    float get_ladder_cooldown() const { return ladder_cooldown; }
    int get_bump_sides() const { return bump_sides; }
    int get_previous_bump_sides() const { return previous_bump_sides; }
    void set_bump_sides(int sides, int previous_sides) {
        bump_sides = sides & 15;
        previous_bump_sides = previous_sides & 15;
    }
    // The velocity a jump would leave with now (from the ladder along the
    // aim, else up from the velocity); zero when there is no jump to make.
    Varno::Vector2f jump_velocity() const;
    // Whether the aim comes from the keys (aim key held, or kept since).
    bool is_key_aiming() const { return key_aiming; }
    // The keyboard aim turns this fast, in degrees a second.
    static constexpr float key_aim_turn_rate = 90.0f;
    static constexpr float key_aim_start_angle = 45.0f;

    // Puts the player on or off a ladder (the ladder state is no_gravity).
    void set_on_ladder(bool on) { no_gravity = on; }

    float walk_speed = 4.2f;
    float jump_speed = 5.4f;

    // Controls, written by the play state and the input handler.
    bool jump_request = false;
    bool use_request = false;
    int quiet_steps = initial_quiet_steps;
    float move_x = 0, move_y = 0;
    float aim_x = 0, aim_y = 0;
    bool shoot_request = false;

    // The keys held for walking and climbing (any of a list counts).
    struct Direction_Keys {
        std::vector<int> left{'a'}, right{'d'}, up{'w'}, down{'s'};
        std::vector<int> aim{Varno::key_left_shift};
    };
    Direction_Keys direction_keys;

    // Show the flight of running and standing jumps too, not only of the
    // aimed ones (an assist).
    bool preview_all_jumps = false;
    // Spikes, foes and rockets put the player back instead of killing it (an assist).
    bool harmless = false;
    static constexpr float hurt_grace_seconds = 1.5f;
    // The flight shown: this many steps ahead, a dot every few steps.
    static constexpr int preview_steps = 36;
    static constexpr int preview_dot_every = 3;

    // Pad motor strengths, 0 to 1.
    float rumble_left = 0, rumble_right = 0;

private:
    std::shared_ptr<Animation> legs_air, body_ground, body_air, legs_ladder, body_ladder;
    bool alive = true;
    float death_delay = 2.0f;
    float death_timer = 0;
    float hurt_grace = 0;
    // Where the player last stood on the ground in this room, if it has.
    bool has_safe_spot = false;
    Varno::Point2f safe_spot;
    Varno::Vector2f aim_direction;
    bool aim_hidden = false;
    float ladder_cooldown = 0;
    int bump_sides = 0;           // bit 1 << Direction of each side blocked
    int previous_bump_sides = 0;  // the same for the pass before
    bool key_aiming = false;      // aim_x and aim_y come from the keys
    bool aim_key_held = false;    // in this step
    float key_aim_angle = 0;      // degrees above the horizontal, -90 to 90
    bool key_aim_right = true;

    int direction_keys_before = 0;  // left 1, right 2, up 4, down 8, held last step

    void aim_from_keys(float seconds);
    Varno::Vector2f leap(const Varno::Vector2f& base, const Varno::Vector2f& push) const;

    std::size_t stride_frame = 0;  // the legs' frames last step, for the footsteps
    std::size_t climb_frame = 0;

    void play_steps();

    float key_direction_x() const;
    float key_direction_y() const;
};
