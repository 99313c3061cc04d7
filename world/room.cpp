// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/room.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

#include "engine/core/console.h"
#include "entities/door.h"
#include "entities/entity_kind.h"
#include "entities/player.h"
#include "world/collision.h"
#include "world/entity_factory.h"
#include "world/play_services.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::String;

Room::Room(Play_Services* play_state_, const String& file_name_, const String& entry_door_)
    : Room(play_state_, file_name_, entry_door_, nullptr) {}

Room::Room(Play_Services* play_state_, const String& file_name_, const String& entry_door_, const String* text)
    : entry_door(entry_door_), play_state(play_state_), file_name(file_name_) {
    // Set before the load, because get_cell and mirror_solid_cells fall back on it for a cell
    // without a kind. The properties can only be applied after the load has brought them in.
    outside_kind = cell_kinds().block();
    load(text);
    apply_room_properties();
}

std::shared_ptr<Room> Room::from_text(Play_Services* play_state, const String& file_name, const String& text,
                                      const String& entry_door) {
    // Not make_shared, which could not reach the private constructor. The entities get their room
    // later, in attach_entities, since shared_from_this needs an owner that does not exist yet
    // during construction.
    return std::shared_ptr<Room>(new Room(play_state, file_name, entry_door, &text));
}

Room::Room(Play_Services* play_state_, const String& file_name_, Blank)
    : play_state(play_state_), file_name(file_name_) {
    outside_kind = cell_kinds().block();
}

std::shared_ptr<Room> Room::blank(Play_Services* play_state, const String& file_name, const Varno::Point2i& size) {
    std::shared_ptr<Room> room(new Room(play_state, file_name, Blank{}));
    // Drops the last four characters whatever they are: "deck.xml" becomes "deck". A name of four
    // or fewer is kept whole.
    room->name = file_name.size() > 4 ? file_name.substr(0, file_name.size() - 4) : file_name;
    // A negative side counts as 0 here, so it can't turn into a huge unsigned length. set_grid
    // then refuses such a size and the room stays without cells.
    room->set_grid(size, std::vector<const Cell_Kind*>(std::size_t(std::max(size.x, 0)) * std::max(size.y, 0),
                                                       cell_kinds().wall()));
    room->apply_room_properties();
    return room;
}

Room::~Room() = default;

String Room::room_property(const String& key, const String& fallback) const {
    const auto it = room_properties.find(key);
    return it == room_properties.end() ? fallback : it->second;
}

void Room::set_room_property(const String& key, const String& value) {
    if (value.empty())
        room_properties.erase(key);
    else
        room_properties[key] = value;
    // Applied again at each change, so the outside and the spin never lag behind the map.
    apply_room_properties();
}

float Room::spin_property(const char* key, float fallback) const {
    const String text = room_property(key);
    if (text.empty()) return fallback;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "1.5" is taken, but "1.5x" stops short of the end and is
    // refused, as are "0", "-2" and "inf". from_chars reads a decimal point in every locale, and
    // the classic locale below writes the fallback the same way.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0) return value;
    std::ostringstream usual;
    usual.imbue(std::locale::classic());
    usual << fallback;
    Varno::write_to_console("Room " + file_name + ": property \"" + String(key) + "\" is \"" + text +
                            "\", not a positive number; using " + usual.str());
    return fallback;
}

void Room::apply_room_properties() {
    outside_kind = ends_game() ? cell_kinds().wall() : cell_kinds().block();
    // Cells without a kind take their solidity from outside_kind, so the mirror has to follow a
    // change of it.
    mirror_solid_cells();
    normal_radius = spin_property("spin_radius", default_radius);
    normal_angular_speed = spin_property("spin_angular_speed", default_angular_speed);
    lever_on_radius = spin_property("lever_spin_radius", lever_radius);
    lever_on_angular_speed = spin_property("lever_spin_angular_speed", lever_angular_speed);
    // Both pairs are read first and the pair in force is picked last, so a property edited while
    // the lever is on takes effect at once and the lever keeps its state.
    radius = lever_state ? lever_on_radius : normal_radius;
    angular_speed = lever_state ? lever_on_angular_speed : normal_angular_speed;
}

void Room::set_cell(const Point2i& c, const Cell_Kind* kind) {
    if (!kind || c.x < 0 || c.x >= width || c.y < 0 || c.y >= height) return;
    // Row by row: in a grid 10 wide, cell (3, 2) is entry 23. The kind, its solid byte and the
    // revision change together; without the second, moves would collide with the old cell, and
    // without the third a picture of the cells would not know to rebuild.
    const std::size_t i = static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * width;
    if (i < cells.size()) {
        cells[i] = kind;
        solid_cells[i] = kind->solid;
        ++cells_revision;
    }
}

void Room::mirror_solid_cells() {
    solid_cells.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) solid_cells[i] = (cells[i] ? cells[i] : outside_kind)->solid;
}

// Outside the grid this steps from the outside kind and returns the result, but set_cell ignores
// the position, so nothing is stored.
const Cell_Kind* Room::next_cell_kind(const Point2i& c) {
    const Cell_Kind* kind = cell_kinds().kind_for_code(cell_kinds().next_code(get_cell(c)->code));
    set_cell(c, kind);
    return kind;
}

const Cell_Kind* Room::previous_cell_kind(const Point2i& c) {
    const Cell_Kind* kind = cell_kinds().kind_for_code(cell_kinds().previous_code(get_cell(c)->code));
    set_cell(c, kind);
    return kind;
}

void Room::set_lever_state(bool on) {
    // Compared before the state is overwritten. Setting the lever to what it already is starts no
    // cue, as when reset turns off a lever that is off.
    if (on != lever_state) spin_cue = spin_cue_seconds;
    lever_state = on;
    radius = on ? lever_on_radius : normal_radius;
    angular_speed = on ? lever_on_angular_speed : normal_angular_speed;
}

// Appends at the end, which emit_sound, emit_rumble and emit_door_taken rely on: each fills in
// events.back() straight after this call, with no other event between.
void Room::emit(Step_Event::Kind kind) {
    Step_Event e;
    e.kind = kind;
    events.push_back(std::move(e));
}

void Room::emit_sound(int number) {
    // Looked up before anything is queued, so a number without a name leaves no empty sound event
    // behind.
    String name = sound_name(number);
    if (name.empty()) return;
    emit(Step_Event::Kind::sound);
    events.back().sound = std::move(name);
}

void Room::emit_rumble(float left, float right) {
    emit(Step_Event::Kind::rumble);
    events.back().left = left;
    events.back().right = right;
}

void Room::emit_door_taken(const String& target_room, const String& target_door) {
    emit(Step_Event::Kind::door_taken);
    events.back().room = target_room;
    events.back().door = target_door;
}

// The room must already be held by a shared_ptr, as shared_from_this throws otherwise; so this
// can't be called while a Room is being constructed.
void Room::add_entity(const std::shared_ptr<Entity_Base>& e) {
    if (!e) return;
    e->set_asleep(false);
    entities.push_back(e);
    e->set_room(shared_from_this());
}

void Room::erase_entries(Entity_List& list, const Entity_Base* target) {
    // Searching first leaves a list without the target untouched. Entries are compared by address,
    // so equal-looking entities are not confused.
    const auto first = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == target; });
    if (first == list.end()) return;
    list.erase(std::remove_if(first, list.end(), [&](const auto& p) { return p.get() == target; }), list.end());
}

void Room::remove_entity(const std::shared_ptr<Entity_Base>& entity) {
    if (!entity) return;
    // A copy: the caller's pointer may be the list's entry or the selection.
    const std::shared_ptr<Entity_Base> e = entity;
    erase_entries(entities, e.get());
    if (selected == e) selected.reset();
    // The still layer must not keep an entity that may be gone before the next step.
    if (e->is_asleep()) {
        // The sleepers are raw pointers, so the entry has to go before the last owner lets go of
        // the entity; the still layer is then rebuilt without it.
        sleepers.erase(std::remove(sleepers.begin(), sleepers.end(), e.get()), sleepers.end());
        e->set_asleep(false);
        rebuild_still_layer();
    }
    // Only sets a flag, which the next step acts on: others may have come to rest against what was
    // just removed.
    wake_all();
}

std::shared_ptr<Door> Room::find_door(const String& door_name) {
    for (const auto& e : entities) {
        // Entries that are no doors, and null ones, come out of the cast as null and are passed
        // over.
        auto door = std::dynamic_pointer_cast<Door>(e);
        if (door && (door_name.empty() || door->get_property("door_name") == door_name)) return door;
    }
    return nullptr;
}

std::shared_ptr<Door> Room::find_arrival_door() {
    const String ending = ".xml";
    // The size is checked first so the subtraction can't wrap for a name shorter than the ending.
    // "hall.xml" gives "hall", and a name without the ending is used as it stands.
    const bool has_ending = file_name.size() >= ending.size() &&
                            file_name.compare(file_name.size() - ending.size(), ending.size(), ending) == 0;
    const String room_name = has_ending ? file_name.substr(0, file_name.size() - ending.size()) : file_name;
    // A room may run without a play state; it then has no station start to go by.
    const Station_Start start = play_state ? play_state->station_start() : Station_Start{};
    return find_door(arrival_door_name(room_name, entry_door, room_property(start_door_property), start));
}

void Room::show_message(const String& text, bool more_to_read) {
    // Placeholders stay in the text: the panel draws them as the player's
    // controls on the device in hand at each drawing.
    message_text = text;
    // The panel opening has its sound; the next page of a shown message only talks.
    if (!message_shown) emit_sound(Sound::message_open);
    // Set only after the test above, which must still see whether the panel was open before this
    // call.
    message_shown = true;
    message_more = more_to_read;
    emit(Step_Event::Kind::message_shown);
    // A use press still waiting is dropped, so it does not outlive the message it may have opened.
    if (auto p = std::dynamic_pointer_cast<Player>(player)) p->use_request = false;
    emit_sound(Sound::talk);
}

void Room::clear_message() {
    // With no message open this emits nothing, so it may be called at any time without a stray
    // closing sound.
    if (message_shown) {
        emit_sound(Sound::message_close);
        emit(Step_Event::Kind::message_closed);
    }
    message_shown = false;
}

void Room::attach_entities() {
    const auto self = shared_from_this();
    for (const auto& e : entities)
        if (e) e->set_room(self);
}

// Finds the door, sets a new player beside it, then hands over the old player's movement. The
// order matters: the position must be set before the previous position is worked out from it.
void Room::enter(const std::shared_ptr<Room>& previous) {
    attach_entities();
    Point2f spawn(1, 1);
    const std::shared_ptr<Door> door = find_arrival_door();
    if (door) {
        spawn = door->get_position();
        const int edge = door->edge_of_room();
        // The player goes beside the door rather than inside it: to its right for edge 0, to its
        // left for edge 1. A door at x 20 and 1 wide with edge 1 gives 19; with any other edge the
        // player starts at the door's own x.
        if (edge == 0) spawn.x += door->get_size().x;
        if (edge == 1) spawn.x -= door->get_size().x;
    }
    auto fresh = make_entity<Player>(shared_from_this());
    player = fresh;
    // Measured up from the bottom of the door by the offset the previous room recorded, so doors
    // of different heights still line up. A door at y 5, 3 high, with an offset of 2 gives 6.
    // Without a previous room the player starts at the door's top.
    if (door && previous) spawn.y = door->get_position().y + door->get_size().y - previous->get_exit_offset();
    fresh->set_position(spawn);

    // Null when there is no previous room or its player is not a Player; the new one then starts
    // with its own defaults.
    const auto old = previous ? std::dynamic_pointer_cast<Player>(previous->get_player()) : nullptr;
    if (old) {
        fresh->set_bump_sides(old->get_bump_sides(), old->get_previous_bump_sides());
        fresh->set_takeoff_velocity(old->get_takeoff_velocity());
        fresh->set_fall_step(old->get_fall_step());
        fresh->set_velocity(old->get_velocity());
        fresh->set_on_ground(old->is_on_ground());
        fresh->set_fall_started(old->is_fall_started());
        // The move of the step in progress keeps its length and direction.
        fresh->set_previous_position(spawn + (old->get_previous_position() - old->get_position()));
    }
}

void Room::set_grid(const Varno::Point2i& size, std::vector<const Cell_Kind*> new_cells) {
    // A count that does not match the size refuses the whole change and the old grid stays, so
    // width, height and cells always agree.
    if (size.x <= 0 || size.y <= 0 || new_cells.size() != static_cast<std::size_t>(size.x) * size.y) return;
    width = size.x;
    height = size.y;
    cells = std::move(new_cells);
    // After the cells are in place, as the mirror takes its length and values from them; the cell
    // index follows once the new size stands.
    mirror_solid_cells();
    ++cells_revision;
    rebuild_cell_index();
}

Point2f Room::entry_spot() {
    Point2f spawn(1, 1);
    if (const std::shared_ptr<Door> door = find_arrival_door()) {
        // Works before a player exists, as enter has not made one yet, by using the usual height.
        // Unlike enter, this stands the player on the door's bottom edge: a door at y 5, 3 high,
        // and a player 2 high give 6.
        const float player_height = player ? player->get_size().y : Player::player_height;
        spawn.x = door->get_position().x;
        spawn.y = door->get_position().y + door->get_size().y - player_height;
        const int edge = door->edge_of_room();
        if (edge == 0) spawn.x += door->get_size().x;
        if (edge == 1) spawn.x -= door->get_size().x;
    }
    return spawn;
}

Point2f Room::reset() {
    const auto p = std::dynamic_pointer_cast<Player>(player);
    if (p) p->quiet_steps = Player::initial_quiet_steps;
    // A touched checkpoint outlives the reset, so each later death comes back to it too.
    const Point2f spawn = checkpoint ? *checkpoint : entry_spot();
    laserdisks = 0;
    if (player) {
        player->set_position(spawn);
        // No sweep from where the player died.
        player->set_previous_position(player->get_position());
    }
    for (const auto& e : entities) {
        if (!e) continue;
        // Each kind says what goes back to how the room was entered (switches,
        // plain gates, laserdisks); the others keep their state.
        const Entity_Kind* kind = find_kind(e->get_type_name());
        // A type name without a prototype has no kind, and a kind may have no reset of its own;
        // such entities stay as they are.
        if (kind && kind->reset_with_room) kind->reset_with_room(*e);
    }
    // Asked before the lever is turned off below, or the sound would never be heard.
    if (lever_state) emit_sound(Sound::trigger_down);
    set_lever_state(false);
    // Entities at rest may have been changed or lost their support, so all are stepped again.
    wake_all();
    return spawn;
}

// The leading :: picks the free function from the collision code; without it the name would find
// this member again.
void Room::move_entity(const std::shared_ptr<Entity_Base>& entity, Entity_Span candidates) {
    ::move_entity(*this, entity, candidates);
}

bool is_safe_room_name(const String& room_name) {
    // Only tests for a name of nothing but blanks; the name is not trimmed, so surrounding blanks
    // stay part of it.
    const auto first = room_name.find_first_not_of(" \t\r\n");
    if (first == String::npos) return false;
    // Both separators are refused on every platform, so a room file is judged alike wherever it is
    // opened.
    if (room_name.find_first_of("/\\") != String::npos) return false;
    if (room_name.find("..") != String::npos) return false;
    // A C file call stops at the first null character, so it would open another name than the one
    // tested here.
    if (room_name.find('\0') != String::npos) return false;
    // A drive letter ("c:") would make it absolute elsewhere.
    if (room_name.find(':') != String::npos) return false;
    return true;
}
