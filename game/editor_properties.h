// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room editor's properties panel: which room-file properties a kind
// carries, the values a designer can step through, and an entity rebuilt
// with a changed value exactly as the room reader would have made it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/types.h"

class Entity_Base;
class Room;

// The keys the panel lists for an entity: its kind's own keys, those every
// kind reads, then any other key its properties hold, each once.
std::vector<Varno::String> property_rows(const Entity_Base& entity);
// What "<" and ">" step a key through (directions, open or closed, the rooms
// that exist, the doors of the chosen target room); empty for free text.
std::vector<Varno::String> property_choices(const Room& room, const Entity_Base& entity, const Varno::String& key);
// A new entity of the same kind at the same place whose properties are the
// old ones with `key` set to `value`, applied in order as the reader applies
// a file's; a key new to the entity goes after the others.
std::shared_ptr<Entity_Base> rebuilt_with(const Entity_Base& entity, const Varno::String& key,
                                          const Varno::String& value);
// The same without `key`: what the kind does when a file does not set it.
std::shared_ptr<Entity_Base> rebuilt_without(const Entity_Base& entity, const Varno::String& key);
// Whether a value may be set (the kind's rule for the key); else why not.
bool property_value_fits(const Entity_Base& entity, const Varno::String& key, const Varno::String& value,
                         Varno::String& problem);
