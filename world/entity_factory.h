// Turns a type name from a room file and a position into a new entity, by
// cloning one default prototype per kind.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "entities/entity_base.h"

using Prototype_Map = std::unordered_map<Varno::String, std::shared_ptr<Entity_Base>>;

// Built on the first call, kept until the program ends.
const Prototype_Map& prototypes();
// The type names of the prototypes in the order they were made (the editor's
// order for picking a kind).
const std::vector<Varno::String>& prototype_names();

// A fresh entity of the named kind at the position (not clamped: it has no
// room yet), with its own animation; empty for an unknown name.
std::shared_ptr<Entity_Base> create_entity(const Varno::String& type_name, const Varno::Point2f& position);
