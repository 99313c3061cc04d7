#include "world/entity_factory.h"

#include <functional>

#include "entities/cannon.h"
#include "entities/disk.h"
#include "entities/disk_gate.h"
#include "entities/door.h"
#include "entities/enemy.h"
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

struct Factory {
    Prototype_Map map;
    std::vector<String> names;
};

template <class Kind>
std::shared_ptr<Entity_Base> make() {
    return std::make_shared<Kind>();
}

const Factory& factory() {
    static const Factory built = [] {
        // One default instance per kind, in this order.
        const std::function<std::shared_ptr<Entity_Base>()> kinds[] = {
            make<Door>,
            make<Barrel>,
            make<Box>,
            make<Ladder>,
            make<Enemy>,
            make<Spike>,
            make<Terminal>,
            make<Disk>,
            make<Laserdisk>,
            make<Lever>,
            make<Gate_Lever>,
            make<NPC>,
            make<Gate>,
            make<Disk_Gate>,
            make<Laserdisk_Gate>,
            make<Cannon>,
            make<Arrow>,
        };
        Factory f;
        for (const auto& kind : kinds) {
            std::shared_ptr<Entity_Base> prototype = kind();
            const String type = prototype->get_type_name();
            if (f.map.emplace(type, std::move(prototype)).second) f.names.push_back(type);
        }
        return f;
    }();
    return built;
}

}  // namespace

const Prototype_Map& prototypes() { return factory().map; }

const std::vector<String>& prototype_names() { return factory().names; }

std::shared_ptr<Entity_Base> create_entity(const String& type_name, const Varno::Point2f& position) {
    const auto& map = prototypes();
    const auto it = map.find(type_name);
    if (it == map.end()) return nullptr;
    std::shared_ptr<Entity_Base> entity = it->second->clone();
    entity->set_position(position);
    entity->set_start_position(position);
    entity->own_animation();
    return entity;
}
