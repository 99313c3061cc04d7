// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/editor_properties.h"

#include <algorithm>

#include "entities/entity_base.h"
#include "entities/entity_kind.h"
#include "presentation/zone_look.h"
#include "world/entity_factory.h"
#include "world/room.h"
#include "world/room_doors.h"

using Varno::String;

namespace {

// Works out which properties the editor can show for an entity, which values it can offer for
// them, and how an edit is carried out. An edit does not touch the entity it is given: a new one
// of the same kind is created, the properties are applied to it again with the change made, and
// the caller gets it to put in the old one's place.
const char* const every_kind_keys[] = {"direction", "width", "height"};

// An unset key and one set to an empty text look the same to the caller.
String value_of(const Entity_Base& entity, const String& key) {
    const auto& p = entity.get_properties();
    const auto it = p.find(key);
    return it == p.end() ? String() : it->second;
}

}  // namespace

// The order is what the panel lists and what a row index counts by. A key found in several sources
// keeps its first place.
std::vector<String> property_rows(const Entity_Base& entity) {
    std::vector<String> rows;
    auto add = [&](const String& key) {
        if (std::find(rows.begin(), rows.end(), key) == rows.end()) rows.push_back(key);
    };
    // The kind's own keys first, as the kind lists them.
    if (const Entity_Kind* kind = find_kind(entity.get_type_name()))
        for (const String& key : kind->keys) add(key);
    for (const char* key : every_kind_keys) add(key);
    // Last come keys that neither list names, so whatever the entity holds can be seen.
    for (const auto& [key, value] : entity.get_properties()) add(key);
    return rows;
}

// An empty result means there is no list to offer. A choice rule of the kind wins over the special
// cases below.
std::vector<String> property_choices(const Room& room, const Entity_Base& entity, const String& key) {
    if (const Property_Rule* rule = find_property_rule(entity.get_type_name(), key);
        rule && rule->type == Property_Rule::Type::choice)
        return rule->choices;
    if (key == "piece" && entity.get_type_name() == "decoration") {
        std::vector<String> names;
        for (const auto& [name, kind] : scenery_kind_names()) names.push_back(name);
        return names;
    }
    if (entity.get_type_name() != "door") return {};
    if (key == "target_room") {
        std::vector<String> rooms = existing_room_names();
        // The room being edited may have no file yet.
        const String own = room.get_name();
        if (!own.empty() && std::find(rooms.begin(), rooms.end(), own) == rooms.end()) {
            rooms.push_back(own);
            std::sort(rooms.begin(), rooms.end());
        }
        return rooms;
    }
    if (key == "target_door") {
        const String target = value_of(entity, "target_room");
        // The edited room is read from memory, so doors not yet saved are offered too; other rooms
        // are read from their files.
        const std::vector<Door_Names> doors =
            target == room.get_name() ? doors_in_room(room) : doors_in_room_file(target);
        std::vector<String> names;
        for (const auto& d : doors)
            if (!d.door_name.empty() && std::find(names.begin(), names.end(), d.door_name) == names.end())
                names.push_back(d.door_name);
        return names;
    }
    return {};
}

// A key without a rule accepts any value. The kind and key are put before the message only when
// the check fails.
bool property_value_fits(const Entity_Base& entity, const String& key, const String& value, String& problem) {
    const Property_Rule* rule = find_property_rule(entity.get_type_name(), key);
    if (!rule || check_property(*rule, value, problem)) return true;
    problem = entity.get_type_name() + " " + key + ": " + problem;
    return false;
}

// Removes a key by leaving it out when the others are applied again. Returns null if the kind
// cannot be created.
std::shared_ptr<Entity_Base> rebuilt_without(const Entity_Base& entity, const String& key) {
    std::shared_ptr<Entity_Base> fresh = create_entity(entity.get_type_name(), entity.get_start_position());
    if (!fresh) return nullptr;
    for (const auto& [k, v] : entity.get_properties())
        if (k != key) fresh->apply_property(k, v);
    fresh->end_file_properties();
    // The entity was created at its start position, so its present place has to be set separately.
    fresh->set_position(entity.get_position());
    return fresh;
}

std::shared_ptr<Entity_Base> rebuilt_with(const Entity_Base& entity, const String& key, const String& value) {
    std::shared_ptr<Entity_Base> fresh = create_entity(entity.get_type_name(), entity.get_start_position());
    if (!fresh) return nullptr;
    bool had_key = false;
    for (const auto& [k, v] : entity.get_properties()) {
        if (k == key) had_key = true;
        // A key already there gets its new value at its old turn, so the order of application does
        // not change.
        fresh->apply_property(k, k == key ? value : v);
    }
    fresh->end_file_properties();
    if (!had_key) fresh->apply_property(key, value);
    // Where it stands now, not only where it is saved.
    fresh->set_position(entity.get_position());
    return fresh;
}
