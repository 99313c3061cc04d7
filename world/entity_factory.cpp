// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/entity_factory.h"

#include "entities/cannon.h"
#include "entities/checkpoint.h"
#include "entities/decoration.h"
#include "entities/disk.h"
#include "entities/disk_gate.h"
#include "entities/door.h"
#include "entities/enemy.h"
#include "entities/entity_kind.h"
#include "entities/gate.h"
#include "entities/gate_lever.h"
#include "entities/laserdisk.h"
#include "entities/laserdisk_gate.h"
#include "entities/lever.h"
#include "entities/npc.h"
#include "entities/scenery.h"
#include "entities/terminal.h"

using Varno::String;

namespace {

// Three views of the same kinds, keyed by type name. `names` keeps the order of the list below,
// which the unordered `kinds` does not.
struct Factory {
    Prototype_Map map;
    std::vector<String> names;
    std::unordered_map<String, Entity_Kind> kinds;
};

const Factory& factory() {
    static const Factory built = [] {
        // Every placeable kind, one line each, in this order.
        Entity_Kind kinds[] = {
            Door::kind(),         define_kind<Barrel>(), define_kind<Box>(),     define_kind<Ladder>(),
            define_kind<Enemy>(), define_kind<Spike>(),  Terminal::kind(),       Disk::kind(),
            Laserdisk::kind(),    Lever::kind(),         Gate_Lever::kind(),     NPC::kind(),
            Gate::kind(),         Disk_Gate::kind(),     Laserdisk_Gate::kind(), Cannon::kind(),
            define_kind<Arrow>(), Checkpoint::kind(),    Decoration::kind(),
        };
        Factory f;
        for (Entity_Kind& kind : kinds) {
            // The type name is read from a made entity, so each kind is made once here and that
            // entity becomes its prototype.
            std::shared_ptr<Entity_Base> prototype = kind.make();
            const String type = prototype->get_type_name();
            // The first kind to claim a type name wins. A repeat is skipped before the other two
            // members are touched, which keeps all three in step.
            if (!f.map.emplace(type, std::move(prototype)).second) continue;
            f.names.push_back(type);
            // The kind is moved out of the local array last, after make() has been called on it.
            f.kinds.emplace(type, std::move(kind));
        }
        return f;
    }();
    return built;
}

}  // namespace

const Prototype_Map& prototypes() { return factory().map; }

const std::vector<String>& prototype_names() { return factory().names; }

// The pointer leads into the static registry, so it stays valid until the program ends; an unknown
// name gives null.
const Entity_Kind* find_kind(const String& type_name) {
    const auto& kinds = factory().kinds;
    const auto it = kinds.find(type_name);
    return it == kinds.end() ? nullptr : &it->second;
}

// Works on a clone, so the shared prototype keeps its own state for the next call. An unknown type
// name gives null, which callers must check.
std::shared_ptr<Entity_Base> create_entity(const String& type_name, const Varno::Point2f& position) {
    const auto& map = prototypes();
    const auto it = map.find(type_name);
    if (it == map.end()) return nullptr;
    std::shared_ptr<Entity_Base> entity = it->second->clone();
    entity->set_position(position);
    // The start position is set along with the current one, so the new entity starts where it was
    // placed and not at the prototype's start.
    entity->set_start_position(position);
    entity->own_animation();
    return entity;
}

// The kind's own rules are searched first, so a kind can replace a common rule by using the same
// key. An unknown type gives null even for a key that has a common rule.
const Property_Rule* find_property_rule(const Varno::String& type_name, const Varno::String& key) {
    const Entity_Kind* kind = find_kind(type_name);
    if (!kind) return nullptr;
    for (const Property_Rule& r : kind->rules)
        if (r.key == key) return &r;
    for (const Property_Rule& r : common_property_rules())
        if (r.key == key) return &r;
    return nullptr;
}
