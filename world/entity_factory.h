// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a type name from a room file and a position into a new entity, by
// cloning one default prototype per kind. The kinds are listed once, in
// entity_factory.cpp; what else is known of a kind is its Entity_Kind.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "entities/entity_base.h"

struct Entity_Kind;
struct Property_Rule;

using Prototype_Map = std::unordered_map<Varno::String, std::shared_ptr<Entity_Base>>;

// Built on the first call, kept until the program ends.
const Prototype_Map& prototypes();
// The type names of the prototypes in the order they were made (the editor's
// order for picking a kind).
const std::vector<Varno::String>& prototype_names();

// What is known of the kind with this type name (entities/entity_kind.h), or
// null for a name no prototype bears ("player", "spark", ...).
const Entity_Kind* find_kind(const Varno::String& type_name);
// The rule for a key of a kind: its own, else the one every kind shares;
// null for free text (and for a kind nobody knows).
const Property_Rule* find_property_rule(const Varno::String& type_name, const Varno::String& key);

// A fresh entity of the named kind at the position (not clamped: it has no
// room yet), with its own animation; empty for an unknown name.
std::shared_ptr<Entity_Base> create_entity(const Varno::String& type_name, const Varno::Point2f& position);
