// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/platform/keys.h"
#include "entities/bullet.h"
#include "entities/checkpoint.h"
#include "entities/door.h"
#include "entities/flight_path.h"
#include "entities/scenery.h"
#include "entities/spark.h"
#include "world/cell_math.h"
#include "world/collision.h"
#include "world/logic_step.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// Moves a character on foot and on ladders, and turns what it touches into deaths, exits and
// climbs. A live step goes from keys to aim, jump, base step, shot and rumble, in that order; a
// dead one waits for the respawn. on_contacts decides from the touched entities whether no_gravity
// holds, and step reads that flag as being on a ladder. on_collide gathers blocked sides in
// bump_sides until step compares and clears them. The jump and its dotted preview both get their
// velocity from leap.
constexpr float ladder_block_seconds = 0.25f;
constexpr float sideways_stick = 0.85f;  // stick push that steps off a ladder sideways
constexpr float aim_at_rest = 0.01f;     // aim below this on both axes counts as none
constexpr float climb_stick = 0.25f;     // stick push that grabs a ladder
constexpr float ladder_reach = 0.5f;     // how far the player's side may be from the ladder's
constexpr float below_feet = 0.01f;
constexpr float shot_aim = 0.5f;  // the aim a shot needs
constexpr float bullet_speed = 30.0f;
constexpr float rumble_fade = 10.0f;  // per second while alive
constexpr float head_bump_rumble = 0.5f;
constexpr float landing_rumble = 0.3f;
constexpr float side_bump_rumble = 0.6f;
constexpr float death_rumble = 1.0f;
constexpr int death_sparks = 32;
constexpr int hit_sparks = 12;
constexpr float hit_rumble = 0.6f;
constexpr float hurt_blink_seconds = 0.1f;
constexpr float player_spark_speed = 4.0f;
constexpr float spark_speed = 7.0f;

const Point2i player_sheet(8, 4);
const Vector2f legs_frame(1, 1.5f);
const Vector2f body_frame(1, 1);

std::shared_ptr<Animation> player_animation(const Vector2f& frame, std::vector<Point2i> frames) {
    return std::make_shared<Animation>("player", frame, player_sheet, std::move(frames));
}

bool held(const std::vector<int>& keys) {
    for (const int k : keys)
        if (Varno::get_key_state(k)) return true;
    return false;
}

float key(const std::vector<int>& keys) { return held(keys) ? 1.0f : 0.0f; }

int bit(Direction side) { return 1 << static_cast<int>(side); }

}  // namespace

// The base's animation holds the walking legs, with the strides at places 1 and 3, the odd frames
// play_steps listens for. The other five strips are swapped in by render.
Player::Player(const std::shared_ptr<Room>& room_)
    : Entity_Base("player", player_animation(legs_frame, {{0, 0}, {1, 0}, {0, 0}, {2, 0}}), Point2f(0, 0),
                  Vector2f(player_width, player_height), true) {
    transient = true;
    body_ground = player_animation(body_frame, {{3, 0}, {3, 1}, {3, 0}, {3, 1}});
    legs_ladder = player_animation(legs_frame, {{4, 0}, {5, 0}});
    body_ladder = player_animation(body_frame, {{4, 2}, {5, 2}});
    legs_air = player_animation(legs_frame, {{0, 2}, {1, 2}, {0, 2}, {2, 2}});
    body_air = player_animation(body_frame, {{3, 2}, {3, 2}, {3, 2}, {3, 2}});
    set_room(room_);
}

Player::~Player() = default;

std::shared_ptr<Entity_Base> Player::clone() const { return make_entity<Player>(*this); }

float Player::key_direction_x() const {
    const float keys = key(direction_keys.right) - key(direction_keys.left);
    return keys != 0 ? keys : move_x;
}

float Player::key_direction_y() const {
    // y grows downwards, so down is the positive direction.
    const float keys = key(direction_keys.down) - key(direction_keys.up);
    return keys != 0 ? keys : move_y;
}

void Player::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    Room* const here = room_if_alive();
    // Dead, the player skips everything below, the base step included, until death_delay has
    // passed.
    if (!alive) {
        death_timer += seconds;
        if (death_timer >= death_delay) {
            alive = true;
            emit_sound(Sound::respawn);
            if (here) here->emit(Step_Event::Kind::respawn);
            if (const auto owner = room.lock()) owner->reset();
            set_velocity(Vector2f(0, 0));
        }
        // The shake fades more slowly here than in a live step: over 0.02 s it keeps 0.98 of its
        // strength, against 0.8.
        rumble_left *= 1 - seconds;
        rumble_right *= 1 - seconds;
        if (here) here->emit_rumble(rumble_left, rumble_right);
        return;
    }

    if (hurt_grace > 0) hurt_grace = std::max(0.0f, hurt_grace - seconds);

    aim_from_keys(seconds);
    const float h = key_direction_x();
    // With on_ground false velocity.x is left alone, so the keys do not steer a jump in flight.
    if (on_ground) velocity.x = walk_speed * h;

    const bool on_ladder = no_gravity;
    Vector2f base, push;
    // On a ladder base stays zero, so the leap goes purely along the aim. Off it the aim is wiped
    // at each step, which is also what ties shooting to ladders.
    if (on_ladder) {
        aim_direction = Vector2f(aim_x, aim_y).normalized();
        aim_hidden = false;
        push = aim_direction * jump_speed;
    } else {
        aim_x = aim_y = 0;
        aim_hidden = true;
        base = velocity;
        push = Vector2f(0, -jump_speed);
    }

    // A jump off a ladder goes along the aim; with no aim at all there is no
    // direction to go, so the request is dropped and the player keeps climbing.
    // That holds with the feet still on the floor too (a ladder just grabbed).
    const bool can_jump = on_ladder ? aim_direction != Vector2f() : on_ground;
    if (can_jump && jump_request) {
        // Without this pause on_contacts could find the ladder still in touch and grab it again at
        // once.
        if (on_ladder) ladder_cooldown = ladder_block_seconds;
        emit_sound(Sound::jump);
        aim_x = aim_y = 0;
        key_aiming = false;
        fall_step = Vector2f(0, 0);
        on_ground = false;
        no_gravity = false;
        fall_started = false;
        velocity = leap(base, push);
    }
    // Cleared whether or not a jump came of it, so a press in mid-air is not saved up for the
    // landing.
    jump_request = false;
    use_request = false;

    Entity_Base::step(seconds, spawned, removed);

    // While the aim key is held the climbing keys turn the aim instead.
    if (no_gravity) velocity = Vector2f(0, walk_speed * (aim_key_held ? move_y : key_direction_y()));
    if (velocity.y == 0) {
        legs_ladder->reset();
        body_ladder->reset();
    }
    for (const auto& a : {legs_air, body_ground, body_air, legs_ladder, body_ladder}) a->advance(seconds);
    play_steps();

    // The request is spent even when the aim is too short to fire. A jump in this same step has
    // already zeroed the aim, so the shot is dropped then too.
    if (shoot_request) {
        shoot_request = false;
        const Vector2f aim(aim_x, aim_y);
        if (aim.magnitude() > shot_aim)
            spawned.push_back(make_entity<Bullet>(room.lock(), get_center(), aim.normalized() * bullet_speed));
    }

    // The factor stays at or above zero for steps of up to 0.1 s; a longer one would turn the
    // strength negative.
    rumble_left *= 1 - rumble_fade * seconds;
    rumble_right *= 1 - rumble_fade * seconds;

    // Sides blocked now but not in the pass before, so leaning on a wall shakes the pad once. With
    // bump_sides 5 and previous_bump_sides 4, fresh is 1.
    const int fresh = bump_sides & ~previous_bump_sides;
    bool motor_set = false;
    if ((fresh & bit(up)) && !no_gravity) {
        rumble_left = rumble_right = head_bump_rumble;
        motor_set = true;
    }
    // Tested after the head bump, so when both come in one pass the landing's 0.3 replaces the
    // 0.5.
    if ((fresh & bit(down)) && !no_gravity) {
        rumble_left = rumble_right = landing_rumble;
        motor_set = true;
    }
    // While this count runs, side bumps are ignored and the bump sound is silent; the head and
    // floor shakes above still reach the motors.
    if (quiet_steps > 0) {
        --quiet_steps;
    } else {
        if (fresh & bit(left)) {
            rumble_left = side_bump_rumble;
            motor_set = true;
        }
        if (fresh & bit(right)) {
            rumble_right = side_bump_rumble;
            motor_set = true;
        }
        if (motor_set) emit_sound(Sound::land);
    }
    if (here) here->emit_rumble(rumble_left, rumble_right);
    // Copied before it is cleared. on_collide adds sides with |=, so one left set here would count
    // as blocked in the next pass too.
    previous_bump_sides = bump_sides;
    bump_sides = 0;

    if (held(direction_keys.right) || move_x > 0) facing_right = true;
    if (held(direction_keys.left) || move_x < 0) facing_right = false;
}

void Player::play_steps() {
    // A foot comes down on the walk's two stride frames, a hand or a boot on
    // each of the climb's frames; the floor's sound is the zone's.
    const std::size_t stride = animation->current_frame();
    const std::size_t climb = legs_ladder->current_frame();
    if (no_gravity) {
        // Coming to rest resets the ladder strip, which can change the frame without a hand
        // moving; the velocity test keeps that silent.
        if (climb != climb_frame && velocity.y != 0) emit_sound(Sound::ladder);
    } else if (on_ground && stride != stride_frame && stride % 2 == 1) {
        const auto owner = room.lock();
        emit_sound(footstep_sound(owner ? owner->room_property("zone") : std::string()));
    }
    // Stored on each call, in the air as well, so a frame is compared with the last step's and not
    // with the last footstep's.
    stride_frame = stride;
    climb_frame = climb;
}

void Player::on_collide(Direction side) {
    Entity_Base::on_collide(side);
    // The masks have four bits, one for each side, so a Direction outside this range must not
    // reach bit().
    if (side >= up && side <= right) bump_sides |= bit(side);
    // Climbing down onto the floor ends the climb.
    if (side == down && no_gravity && (move_y > 0 || (held(direction_keys.down) && !aim_key_held))) no_gravity = false;
}

Vector2f Player::leap(const Vector2f& base, const Vector2f& push) const {
    // Base and push settle the direction alone; the speed is 4.2 + 5.4 = 9.6 by default. A running
    // jump adds (4.2, 0) and (0, -5.4), of length 6.84, and leaves at about (5.89, -7.58); a
    // standing one leaves at (0, -9.6).
    return (base + push).normalized() * (walk_speed + jump_speed);
}

// Makes the same choice as the jump in step but changes nothing, so render can ask for it at will.
// Change the two together, or the dots will show a different flight from the one taken.
Vector2f Player::jump_velocity() const {
    if (!alive) return Vector2f();
    if (no_gravity) {
        const Vector2f aim = Vector2f(aim_x, aim_y).normalized();
        if (aim == Vector2f()) return Vector2f();
        return leap(Vector2f(), aim * jump_speed);
    }
    if (!on_ground) return Vector2f();
    // As the next step would walk: the keys held now set the run.
    return leap(Vector2f(walk_speed * key_direction_x(), velocity.y), Vector2f(0, -jump_speed));
}

void Player::aim_from_keys(float seconds) {
    const int pressed = (held(direction_keys.left) ? 1 : 0) | (held(direction_keys.right) ? 2 : 0) |
                        (held(direction_keys.up) ? 4 : 0) | (held(direction_keys.down) ? 8 : 0);
    // Only new presses drop a kept aim. If up (4) is still down when the aim key is let go, fresh
    // is 0 and the aim stays; adding left makes pressed 5 and fresh 1, and the aim goes.
    const int fresh = pressed & ~direction_keys_before;
    direction_keys_before = pressed;
    aim_key_held = no_gravity && held(direction_keys.aim);
    if (!aim_key_held) {
        // Off the ladder, or a direction key pressed on its own (to climb or
        // step off): the aim the keys left goes.
        if (key_aiming && (!no_gravity || fresh != 0)) {
            key_aiming = false;
            aim_x = aim_y = 0;
        }
        return;
    }
    if (!key_aiming) {
        key_aiming = true;
        key_aim_angle = key_aim_start_angle;
        key_aim_right = facing_right;
    }
    const float turn = key(direction_keys.up) - key(direction_keys.down);
    // From the starting 45 degrees it takes half a second to reach straight up. The clamp stops
    // the aim from tipping over to the other side, which is left to the walking keys.
    key_aim_angle = std::clamp(key_aim_angle + turn * key_aim_turn_rate * seconds, -90.0f, 90.0f);
    const float side = key(direction_keys.right) - key(direction_keys.left);
    if (side != 0) key_aim_right = side > 0;
    const float radians = key_aim_angle * Varno::Global::pi / 180.0f;
    // The minus on the sine is there because y grows downwards: 45 degrees to the right gives
    // about (0.71, -0.71), and 0 degrees to the left gives (-1, 0).
    aim_x = (key_aim_right ? 1.0f : -1.0f) * std::cos(radians);
    aim_y = -std::sin(radians);
}

void Player::on_contacts(Entity_Span contacts) {
    // The ladders touched are merged into one box. These starting values work for coordinates
    // between -1000 and 1000.
    float min_x = 1000, min_y = 1000, max_x = -1000, max_y = -1000;
    bool touching = false;
    bool in_harm = false;
    for (Entity_Base* const e : contacts) {
        if (!e) continue;
        if (e->is_deadly() && boxes_overlap_inset(*this, *e)) {
            if (!harmless) {
                die();
                break;
            }
            // Noted before the grace test, so a place where something deadly touches is not stored
            // as the safe spot even while the touch does no harm. During the grace the loop goes
            // on, and ladders later in the list still count.
            in_harm = true;
            if (hurt_grace > 0) continue;
            shrug_off_hit();
            break;
        }
        // A dead player waits for its respawn here; leaving would undo the death.
        if (auto* door = dynamic_cast<Door*>(e); door && alive) door->try_exit(*this);
        if (auto* beacon = dynamic_cast<Checkpoint*>(e); beacon && alive) beacon->reach(*this);
        if (dynamic_cast<Ladder*>(e)) {
            touching = true;
            min_x = std::min(min_x, e->get_position().x);
            min_y = std::min(min_y, e->get_position().y);
            max_x = std::max(max_x, e->get_position().x + e->get_size().x);
            max_y = std::max(max_y, e->get_position().y + e->get_size().y);
        }
    }
    // Where a harmless hit puts the player back: floor that nothing deadly touches.
    if (harmless && alive && !in_harm && on_ground && !no_gravity) {
        safe_spot = position;
        has_safe_spot = true;
    }
    // A running cooldown makes the ladder count as not touched. No time is passed in, so each call
    // takes off one logic step.
    if (ladder_cooldown > 0) {
        touching = false;
        ladder_cooldown -= logic_step_seconds;
    }
    if (no_gravity && !touching) no_gravity = false;

    // A ladder that goes on down through the floor can be climbed down.
    bool can_descend = true;
    const auto owner = room.lock();
    if (on_ground && owner) {
        // The cell under the ladder's left column. The small addition carries feet resting a hair
        // above the border into the cell below: 6.995 becomes 7.005 and gives row 7, not 6.
        const Point2i below(cell_floor(min_x + ladder_reach), cell_floor(position.y + size.y + below_feet));
        if (owner->get_cell(below)->solid) can_descend = false;
        for (Entity_Base* const e : owner->entities_in_cells(below, Point2i(0, 0)))
            if (e && e->is_solid()) can_descend = false;
    }

    if (touching) {
        const bool sideways =
            std::fabs(move_x) >= sideways_stick || held(direction_keys.left) || held(direction_keys.right);
        // An aim in use blocks stepping off, since the same keys or stick may be choosing its
        // side.
        if (sideways && std::fabs(aim_x) <= aim_at_rest && std::fabs(aim_y) <= aim_at_rest) {
            if (no_gravity) {
                velocity.x = walk_speed * key_direction_x();
                ladder_cooldown = ladder_block_seconds;
            }
            no_gravity = false;
        } else {
            const bool up_held = held(direction_keys.up);
            // On a floor that cannot be descended, pushing down must not grab the ladder; the up
            // key or an upward stick still does.
            const bool standing_put = on_ground && move_y >= 0 && !up_held && !can_descend;
            // Either side lining up is enough. With a ladder from 3 to 4, a player 1 wide at 3.4
            // is 0.4 off and may grab it; at 3.6 both sides are 0.6 off.
            const bool near_ladder =
                std::fabs(min_x - position.x) <= ladder_reach || std::fabs(position.x + size.x - max_x) <= ladder_reach;
            if (!standing_put && near_ladder &&
                (move_y <= -climb_stick || up_held || move_y >= climb_stick || held(direction_keys.down)))
                no_gravity = true;
        }
    } else {
        no_gravity = false;
    }
    // Climbing holds the player to the left edge of the merged ladders, whatever its offset was
    // when it took hold.
    if (no_gravity) position.x = min_x;

    Entity_Base::on_contacts(contacts);
}

void Player::on_still() {
    Entity_Base::on_still();
    legs_air->reset();
    body_ground->reset();
    body_air->reset();
}

void Player::die() {
    // Without this a deadly thing still touching the body would restart the timer and the respawn
    // would never come.
    if (!alive) return;
    death_timer = 0;
    alive = false;
    const auto owner = room.lock();
    burst_sparks(owner, get_center(), death_sparks, player_spark_speed, "player_sparks");
    burst_sparks(owner, get_center(), death_sparks, spark_speed, "sparks");
    rumble_left = rumble_right = death_rumble;
    emit_sound(Sound::boom);
}

void Player::shrug_off_hit() {
    const auto owner = room.lock();
    burst_sparks(owner, get_center(), hit_sparks, player_spark_speed, "player_sparks");
    // Looked up again at each hit until the player has stood on harmless ground, as has_safe_spot
    // is not set here.
    if (!has_safe_spot && owner) safe_spot = owner->get_checkpoint().value_or(owner->entry_spot());
    set_position(safe_spot);
    // The previous position moves along, so the jump back does not look like travel between the
    // two places.
    set_previous_position(safe_spot);
    set_velocity(Vector2f(0, 0));
    fall_step = Vector2f(0, 0);
    no_gravity = false;
    hurt_grace = hurt_grace_seconds;
    rumble_left = rumble_right = hit_rumble;
    emit_sound(Sound::respawn);
}

void Player::render(Entity_Painter& painter) {
    if (!alive) return;
    // Blinking while nothing deadly can touch it after a harmless hit.
    if (hurt_grace > 0 && int(hurt_grace / hurt_blink_seconds) % 2 == 1) return;
    Animation* lower = animation.get();
    Animation* upper = body_ground.get();
    if (no_gravity) {
        lower = legs_ladder.get();
        upper = body_ladder.get();
    } else if (!on_ground) {
        lower = legs_air.get();
        upper = body_air.get();
    }
    painter.frame(*lower, position, !facing_right, direction, true);
    painter.frame(*upper, Point2f(position.x, position.y - 1), !facing_right, direction, true);

    // The flight a jump would make now, as dots: from a ladder while aiming
    // (no aim, no path: the zero direction points nowhere), and with the
    // preview assist from the ground too.
    const bool aiming = no_gravity && !aim_hidden && aim_direction != Vector2f();
    if (!aiming && !(preview_all_jumps && on_ground && !no_gravity)) return;
    const auto owner = room.lock();
    if (!owner) return;
    const Flight_Path path = flight_path(*owner, position, size, jump_velocity(), preview_steps);
    constexpr float near_dot = 0.5f, far_dot = 0.25f;
    const auto dot = [&](const Point2f& at, bool near) {
        const float side = near ? near_dot : far_dot;
        painter.sprite(near ? "dot_6" : "dot_4", Point2f(at.x - side / 2, at.y - side / 2), Vector2f(side, side), up,
                       Point2f(0, 0), Vector2f(1, 1), 1.0f);
    };
    const std::size_t n = path.centres.size();
    // With 36 centres the dots fall on places 2, 5, 8 and so on to 35; the four below 12 are
    // large, the other eight small. With 10 centres and a hit, place 9 gets its own dot after 8.
    for (std::size_t i = preview_dot_every - 1; i < n; i += preview_dot_every) dot(path.centres[i], i < n / 3);
    // Where it meets a wall: the last place, marked even between dots.
    if (path.hit && n > 0 && n % preview_dot_every != 0) dot(path.centres[n - 1], false);
}
