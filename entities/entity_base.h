// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The common base of everything placed in a room. It holds what the room, the
// collision pass, the room file and the renderer read from every entity, and
// the rotating-room physics that bends every free flight with the spin.
//
// Room-file properties read by every kind:
//   "direction"  "up", "down", "left" or "right" (exact words); default up.
//   "width", "height"  size in cells, read as a whole number (atoi); default
//                      the kind's own size.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/types.h"
#include "entities/entity_arena.h"
#include "entities/entity_painter.h"
#include "entities/property_map.h"
#include "entities/animation.h"
#include "world/direction.h"

class Room;
class Entity_Base;

using Entity_List = std::vector<std::shared_ptr<Entity_Base>>;
// What a contact or blocker lookup finds: plain pointers, borrowed from the
// room's cell index (or a list of the caller's), valid while the room keeps
// those entities. No reference counts are touched on the step's hot path.
using Entity_Refs = std::vector<Entity_Base*>;
using Entity_Span = std::span<Entity_Base* const>;

class Entity_Base : public std::enable_shared_from_this<Entity_Base> {
public:
    // An entity that builds its own one-animation picture from a texture name;
    // the frame is the entity's size.
    Entity_Base(const Varno::String& type_name, const Varno::String& texture_name, const Varno::Point2f& position,
                const Varno::Vector2f& size, bool dynamic, const Varno::Point2i& sheet_size);
    // An entity that shares the given animation.
    Entity_Base(const Varno::String& type_name, std::shared_ptr<Animation> animation, const Varno::Point2f& position,
                const Varno::Vector2f& size, bool dynamic);

    // Virtual operations, in this order.
    virtual ~Entity_Base() = 0;
    virtual void set_room(const std::shared_ptr<Room>& room);
    virtual bool set_property(const Varno::String& key, const Varno::String& value);
    // A key that is not present reads as "" and is added with the empty value.
    virtual Varno::String get_property(const Varno::String& key);
    virtual std::shared_ptr<Entity_Base> clone() const = 0;
    // Says through the painter which pictures the entity shows, from its
    // state; by default its animation's frame.
    virtual void render(Entity_Painter& painter);
    virtual void step(float seconds, Entity_List& spawned, Entity_List& removed);
    virtual void after_step();
    virtual void on_collide(Direction side);
    virtual void on_contacts(Entity_Span contacts);
    virtual void on_still();

    // Non-virtual operations.
    const Varno::String& get_type_name() const { return *type_name; }
    const Varno::Point2f& get_position() const { return position; }
    const Varno::Point2f& get_start_position() const { return start_position; }
    const Varno::Point2f& get_previous_position() const { return previous_position; }
    const Varno::Vector2f& get_size() const { return size; }
    const Varno::Vector2f& get_velocity() const { return velocity; }
    Direction get_direction() const { return direction; }
    Varno::Point2f get_center() const { return position + size / 2; }
    // Where the entity is drawn `fraction` of the way through the step after
    // its last one (0: where that step began, 1: where it is): what moved in
    // its room's last step glides there; what stood, jumped (a respawn, a
    // door) or did not step is drawn where it is.
    Varno::Point2f drawn_position(float fraction) const;

    bool is_on_ground() const { return on_ground; }
    bool is_solid() const { return solid; }
    bool is_dynamic() const { return dynamic; }
    bool is_indexed() const { return indexed; }
    bool is_deadly() const { return deadly; }
    bool is_colliding() const { return collides; }
    // False for kinds whose on_contacts ignores the list: the room step
    // hands them an empty one instead of looking their contacts up.
    bool is_reading_contacts() const { return reads_contacts; }
    bool is_transient() const { return transient; }
    // Whether the entity stands still and unchanging until something acts on
    // it: its step would only mark time, so the room may leave it out of the
    // step while keeping it in the cell index.
    bool is_at_rest() const { return at_rest && !dynamic && !(lifetime > 0) && animation->get_frames().size() <= 1; }
    // Whether the room has left it out of its steps (the room's own mark).
    bool is_asleep() const { return asleep; }
    void set_asleep(bool on) { asleep = on; }
    // Where the room last counted the entity in its list: larger further
    // on (the room's own mark, for drawing a few in list order).
    std::uint64_t get_list_key() const { return list_key; }
    void set_list_key(std::uint64_t key) { list_key = key; }
    bool is_fall_started() const { return fall_started; }
    bool is_no_gravity() const { return no_gravity; }
    bool is_facing_right() const { return facing_right; }

    const Property_Map& get_properties() const { return properties; }
    std::shared_ptr<Room> get_room() const { return room.lock(); }
    const std::shared_ptr<Animation>& get_animation() const { return animation; }

    float get_age() const { return age; }
    float get_lifetime() const { return lifetime; }
    const Varno::Vector2f& get_takeoff_velocity() const { return takeoff_velocity; }
    const Varno::Vector2f& get_fall_step() const { return fall_step; }

    // Mask bit 1 sets x, bit 2 sets y; 3 sets both.
    static constexpr int velocity_x = 1, velocity_y = 2, velocity_xy = 3;
    void set_velocity(const Varno::Vector2f& v, int mask = velocity_xy);
    void add_velocity(const Varno::Vector2f& v) { velocity += v; }
    void set_previous_position(const Varno::Point2f& p) { previous_position = p; }
    // Both clamp into the room's grid while the room exists.
    void set_position(const Varno::Point2f& p);
    void set_start_position(const Varno::Point2f& p);
    // Replaces the shared animation by a private copy, clock included.
    void own_animation();
    // The room loader's entry point for one key/value of the file.
    void apply_property(const Varno::String& key, const Varno::String& value);
    // The loader has applied every property of the file: later keys sort after them.
    void end_file_properties() { properties.end_file_order(); }
    // Which entry of its room's file the entity was read from (-1: none), so
    // a save keeps what the game did not understand of that entry. A copy
    // keeps it: a reset or a copy in the editor is the same entry.
    int get_file_entry() const { return file_entry; }
    void set_file_entry(int entry) { file_entry = entry; }

    // Movement state a room change carries over to the new player.
    void set_takeoff_velocity(const Varno::Vector2f& v) { takeoff_velocity = v; }
    void set_fall_step(const Varno::Vector2f& v) { fall_step = v; }
    void set_on_ground(bool on) { on_ground = on; }
    void set_fall_started(bool on) { fall_started = on; }
    void set_dynamic(bool on) {
        dynamic = on;
        disturb();
    }
    void set_direction(Direction d) { direction = d; }

    // 0 no room or x == 0 (left edge), 1 x == width - 1 (right edge),
    // 2 y == 0, 3 y == height - 1, 4 anywhere else; tested in that order.
    int edge_of_room() const;

protected:
    // What every step reads comes first, so a room of thousands of entities
    // touches as few cache lines of each as it can: the flags every pass
    // looks at, right after the table of virtual functions, then the box the
    // moves and the index read; what only the file, the editor and the trace
    // read comes last.
    bool solid = false;
    bool dynamic = false;
    bool fall_started = false;
    bool on_ground = false;
    bool no_gravity = false;  // on a ladder: the fall speed is not added
    bool facing_right = true;
    bool indexed = true;
    bool deadly = false;
    bool collides = true;
    bool transient = false;
    int file_entry = -1;
    bool reads_contacts = true;
    bool at_rest = false;
    bool asleep = false;
    Direction direction = up;
    Varno::Point2f position;
    Varno::Point2f previous_position;
    Varno::Vector2f velocity;
    Varno::Vector2f size;
    std::weak_ptr<Room> room;
    // The same room, read through room_if_alive().
    Room* room_pointer = nullptr;
    float age = 0;
    float lifetime = 0;
    std::shared_ptr<Animation> animation;
    Varno::Vector2f takeoff_velocity;
    Varno::Vector2f fall_step;
    float last_effect = 0;
    float effect_clock = 0;
    Varno::Point2f start_position;
    int stepped_in = -1;  // the room's step this one last stepped in
    Property_Map properties;
    const Varno::String* type_name;
    std::uint64_t list_key = 0;

    // Names a sound of this moment for the room to hand on; with no room it
    // is still named, so the generator that picks variants runs the same.
    void emit_sound(int number) const;

    // The room while it lives, without touching its reference counts (the
    // step asks for it for every entity); null once it is gone.
    Room* room_if_alive() const { return room.expired() ? nullptr : room_pointer; }
    // Something changed a sleeping entity's box or ways: its room steps it
    // again and finds it where it now is.
    void disturb() {
        if (asleep) wake_room();
    }

private:
    // The room view puts it at its drawn position while it draws.
    friend class Drawn_Between_Steps;
    Varno::Point2f clamped(Varno::Point2f p) const;
    void wake_room();
};

// Kind and picture names are a handful of texts shared by thousands of
// entities: each keeps a pointer to one stored copy (kept for good) rather
// than a copy of its own, and a crowd takes less memory.
const Varno::String& shared_name(const Varno::String& text);

// The leading whole number of a text, as atoi reads it; 0 when there is none
// and never undefined, however long the digits run.
int read_whole_number(const Varno::String& text);
// The leading decimal number of a text, as atof reads it; 0 when there is none.
float read_decimal_number(const Varno::String& text);
