// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the code around a placeable kind needs to know of it, said once, by
// the kind: how to make its default instance, which room-file keys it reads,
// what a room reset puts back, which states the simulation trace reports, and
// how the room's counts follow when the editor takes an entity out or puts it
// back. A kind with nothing to
// say beyond its class is just `define_kind<Its_Class>()`; one with more gives
// its class a `kind()` that hands `define_kind` the hooks. The entity factory
// lists every kind once (world/entity_factory.cpp).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "entities/entity_base.h"

class Room;

// What values a room-file key may take, said by the kind that reads it: the
// editor's panel refuses and steps by it, and the room reader and the room
// checker name a value that does not fit. A value is still read as the kind
// has always read it; the rule only says what makes sense.
struct Property_Rule {
    enum class Type { text, whole, decimal, choice };
    Varno::String key;
    Type type = Type::text;
    double low = 0, high = 0;            // whole and decimal: the range, both ends in it
    std::vector<Varno::String> choices;  // choice: the words, as the kind reads them
    Varno::String fallback;              // what the kind does without the key, in words
};
Property_Rule whole_rule(const char* key, long low, long high, const char* fallback);
Property_Rule decimal_rule(const char* key, double low, double high, const char* fallback);
Property_Rule choice_rule(const char* key, std::vector<Varno::String> choices, const char* fallback);
// "direction", "width" and "height", which every kind reads.
const std::vector<Property_Rule>& common_property_rules();
// True when the value fits the rule; else `problem` says how it does not
// ("-3 is below 1", "4 is not one of up, down, left, right").
bool check_property(const Property_Rule& rule, const Varno::String& value, Varno::String& problem);

// Named yes-or-no states of an entity, in the order the trace writes them
// ("open", "on", "collected").
using Kind_State = std::vector<std::pair<const char*, bool>>;

struct Entity_Kind {
    // A default instance: the factory's prototype.
    std::function<std::shared_ptr<Entity_Base>()> make;
    // The room-file keys the kind reads besides "direction", "width" and
    // "height", in the order the editor lists them.
    std::vector<Varno::String> keys;
    // The values each of those keys may take (a key without one is free text).
    std::vector<Property_Rule> rules;
    // A death resets the room: put the entity back as the room was entered.
    // Empty when the kind keeps its state.
    std::function<void(Entity_Base&)> reset_with_room;
    // The states the simulation trace reports for the kind; empty for none.
    std::function<Kind_State(const Entity_Base&)> state;
    // The editor took the entity out of its room (`back` false) or put it
    // back into the room it knew (`back` true): the room's counts follow.
    std::function<void(Room&, const Entity_Base&, bool back)> edited;
};

// The hooks of a kind, on its own class.
template <class Kind>
struct Kind_Hooks {
    std::vector<Varno::String> keys = {};
    std::vector<Property_Rule> rules = {};
    std::function<void(Kind&)> reset_with_room = {};
    std::function<Kind_State(const Kind&)> state = {};
    std::function<void(Room&, const Kind&, bool back)> edited = {};
};

// The kind's entry: its default constructor, and the hooks called only for
// entities that really are of the class.
template <class Kind>
Entity_Kind define_kind(Kind_Hooks<Kind> hooks = {}) {
    Entity_Kind k;
    k.make = [] { return std::shared_ptr<Entity_Base>(make_entity<Kind>()); };
    k.keys = std::move(hooks.keys);
    k.rules = std::move(hooks.rules);
    if (hooks.reset_with_room)
        k.reset_with_room = [f = std::move(hooks.reset_with_room)](Entity_Base& e) {
            if (auto* of_kind = dynamic_cast<Kind*>(&e)) f(*of_kind);
        };
    if (hooks.state)
        k.state = [f = std::move(hooks.state)](const Entity_Base& e) {
            const auto* of_kind = dynamic_cast<const Kind*>(&e);
            return of_kind ? f(*of_kind) : Kind_State{};
        };
    if (hooks.edited)
        k.edited = [f = std::move(hooks.edited)](Room& room, const Entity_Base& e, bool back) {
            if (const auto* of_kind = dynamic_cast<const Kind*>(&e)) f(room, *of_kind, back);
        };
    return k;
}
