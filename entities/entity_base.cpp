// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/entity_base.h"

#include <algorithm>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::String;
using Varno::Vector2f;

namespace {

// Below this horizontal speed an entity counts as standing still.
constexpr float still_speed = 0.1f;

}  // namespace

// Inserting a name already present yields the stored one. Rehashing does not move the set's
// elements and nothing is erased, so the address an entity keeps in type_name stays valid.
const String& shared_name(const String& text) {
    static std::unordered_set<String> names;
    return *names.insert(text).first;
}

int read_whole_number(const String& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // One sign at most is consumed, so "+-5" reads as 0: the second sign ends the number before
    // any digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Saturate rather than overflow: atoi's overflow is undefined.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    // The cap of 2147483648 lets a long negative text land exactly on INT_MIN, while the same
    // positive value is clamped to INT_MAX.
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float read_decimal_number(const String& text) { return static_cast<float>(std::atof(text.c_str())); }

Entity_Base::Entity_Base(const String& type_name_, const String& texture_name, const Point2f& position_,
                         const Vector2f& size_, bool dynamic_, const Point2i& sheet_size)
    : Entity_Base(type_name_, std::make_shared<Animation>(texture_name, size_, sheet_size), position_, size_,
                  dynamic_) {}

// A null animation is replaced by one with an empty name, because step, render and on_still
// dereference the pointer without testing it.
Entity_Base::Entity_Base(const String& type_name_, std::shared_ptr<Animation> animation_, const Point2f& position_,
                         const Vector2f& size_, bool dynamic_)
    : dynamic(dynamic_),
      position(position_),
      previous_position(position_),
      size(size_),
      animation(animation_ ? std::move(animation_) : std::make_shared<Animation>(String())),
      start_position(position_),
      type_name(&shared_name(type_name_)) {}

Entity_Base::~Entity_Base() = default;

// Both members must change together: room_if_alive asks the weak pointer whether the room still
// exists before it hands out the plain one.
void Entity_Base::set_room(const std::shared_ptr<Room>& room_) {
    room = room_;
    room_pointer = room_.get();
}

// An unknown key or word returns false and leaves the direction as it was.
bool Entity_Base::set_property(const String& key, const String& value) {
    if (key != "direction") return false;
    static const struct {
        const char* word;
        Direction direction;
    } words[] = {{"up", up}, {"down", down}, {"left", left}, {"right", right}};
    for (const auto& w : words) {
        if (value == w.word) {
            direction = w.direction;
            return true;
        }
    }
    return false;
}

String Entity_Base::get_property(const String& key) { return properties[key]; }

void Entity_Base::render(Entity_Painter& painter) {
    painter.frame(*animation, position, !facing_right, direction, false);
}

// An entity whose lifetime runs out is queued for removal and returns at once, so it neither moves
// nor reaches after_step in that step. A lifetime of 0 means it does not age at all.
void Entity_Base::step(float seconds, Entity_List&, Entity_List& removed) {
    if (lifetime > 0) {
        age += seconds;
        if (age >= lifetime) {
            removed.push_back(shared_from_this());
            return;
        }
    }
    const Room* const owner = room_if_alive();
    // Saved before any movement, since drawn_position glides from here to the new position.
    previous_position = position;
    stepped_in = owner ? owner->get_steps_begun() : -1;
    animation->advance(seconds);

    if (dynamic) {
        const float r = owner ? owner->get_radius() : Room::default_radius;
        const float w = owner ? owner->get_angular_speed() : Room::default_angular_speed;
        const float theta = w * seconds;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        const float vx = velocity.x;
        const float vy = velocity.y;

        // The velocity turned with the room, plus the rim speed the turned
        // frame gains; the second pass corrects the turn rate by the
        // horizontal speed found in the first.
        const float a1 = 2 * r * w * seconds;
        const float h = vx * c + vy * s + a1 * (1 - c);
        const float a2 = 2 * r * seconds * (w + h / (8 * Varno::Global::pi * w));
        const float turned_x = vx * c + vy * s + a2 * (1 - c);
        // The vertical gain is worked out in every step, but only the first airborne one stores it
        // as the flight's fall step.
        const float g = a2 * s * w;

        // In the air the horizontal speed is turned anew each step, while the vertical speed grows
        // by the same stored amount. With a fall step of 0.2, a jump starting at -1 reaches 0
        // after five steps.
        if (!on_ground) {
            velocity.x = turned_x;
            if (!fall_started) {
                // The fall speed of a flight is fixed at take-off.
                fall_started = true;
                takeoff_velocity = Vector2f(velocity.x, velocity.y + g);
                fall_step.y = g;
            }
        }
        // This applies on the ground too, where the last flight's fall step is still added; a
        // collision below then zeroes the downward speed.
        if (!no_gravity) velocity.y += fall_step.y;

        position += velocity * seconds;
        // A speed such as 0.05 keeps the old facing, so an entity that stops does not flip its
        // picture.
        if (std::fabs(velocity.x) < still_speed)
            on_still();
        else
            facing_right = velocity.x >= 0;
    }
    after_step();
}

void Entity_Base::after_step() {}

Point2f Entity_Base::drawn_position(float fraction) const {
    // Farther than this in one step is no motion to show but a jump.
    constexpr float glide_limit = 2.0f;
    const Room* const owner = room_if_alive();
    // An entity that sat out the room's latest step has an older previous_position, which must not
    // be used for gliding.
    if (fraction >= 1 || !owner || stepped_in != owner->get_steps_begun()) return position;
    const Vector2f moved = position - previous_position;
    if (std::fabs(moved.x) > glide_limit || std::fabs(moved.y) > glide_limit) return position;
    // Moving from 3.0 to 3.5, a fraction of 0.25 draws at 3.125; a negative fraction is held at
    // the start.
    return previous_position + moved * std::max(fraction, 0.0f);
}

// Only speed directed into the touched side is cancelled, so an entity already moving away keeps
// its motion. y grows downward, hence the positive test for the side below.
void Entity_Base::on_collide(Direction side) {
    switch (side) {
    case up:
        if (velocity.y < 0) velocity.y = 0;
        break;
    case down:
        if (velocity.y > 0) velocity.y = 0;
        // Clearing this makes the next flight compute a fresh fall step.
        fall_started = false;
        on_ground = true;
        takeoff_velocity = Vector2f();
        break;
    case left:
        if (velocity.x < 0) velocity.x = 0;
        break;
    case right:
        if (velocity.x > 0) velocity.x = 0;
        break;
    }
}

void Entity_Base::on_contacts(Entity_Span) {
    // Ground contact has to be renewed by a collision below, otherwise a walker that leaves a
    // ledge would go on counting as grounded.
    if (dynamic) on_ground = false;
}

void Entity_Base::on_still() { animation->reset(); }

void Entity_Base::set_velocity(const Vector2f& v, int mask) {
    if (mask & velocity_x) velocity.x = v.x;
    if (mask & velocity_y) velocity.y = v.y;
}

// In a grid 20 cells wide x is held to 0 through 19, whatever the entity's own width. Without a
// room the point comes back unchanged.
Point2f Entity_Base::clamped(Point2f p) const {
    if (const Room* const owner = room_if_alive()) {
        const Point2i grid = owner->get_size();
        // The maximum first, so a room less than one cell wide leaves W - 1.
        p.x = std::min(std::max(p.x, 0.0f), static_cast<float>(grid.x - 1));
        p.y = std::min(std::max(p.y, 0.0f), static_cast<float>(grid.y - 1));
    }
    return p;
}

// previous_position is left alone, so a later drawn_position still measures the move from there.
void Entity_Base::set_position(const Point2f& p) {
    position = clamped(p);
    disturb();
}

void Entity_Base::wake_room() {
    asleep = false;
    if (Room* const owner = room_if_alive()) owner->wake_all();
}

void Entity_Base::set_start_position(const Point2f& p) { start_position = clamped(p); }

// step advances the animation through its pointer, so entities sharing one also share its clock; a
// copy lets this one run alone.
void Entity_Base::own_animation() { animation = make_entity<Animation>(*animation); }

// The raw text is stored first, so keys that set_property does not know are still kept. The size
// is updated before that virtual call, so an override sees the new box. A width of "2.7" becomes
// 2, and one without leading digits becomes 0.
void Entity_Base::apply_property(const String& key, const String& value) {
    properties[key] = value;
    if (key == "height")
        size.y = static_cast<float>(read_whole_number(value));
    else if (key == "width")
        size.x = static_cast<float>(read_whole_number(value));
    set_property(key, value);
    disturb();
}

int Entity_Base::edge_of_room() const {
    const std::shared_ptr<Room> owner = room.lock();
    // The exact comparisons suit positions clamped to whole-number limits. In a 20 by 15 grid, x
    // 19 is the right edge but 18.9 is not, and a corner counts as left or right because x is
    // tested first.
    if (!owner || position.x == 0) return 0;
    const Point2i grid = owner->get_size();
    if (position.x == static_cast<float>(grid.x - 1)) return 1;
    if (position.y == 0) return 2;
    if (position.y == static_cast<float>(grid.y - 1)) return 3;
    return 4;
}

void Entity_Base::emit_sound(int number) const {
    if (Room* const r = room_if_alive())
        r->emit_sound(number);
    else
        sound_name(number);
}
