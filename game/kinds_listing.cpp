// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/kinds_listing.h"

#include <iostream>

#include "engine/core/headless.h"
#include "entities/entity_kind.h"
#include "world/entity_factory.h"

using Varno::String;

// Builds the listing as one string by questioning each kind's prototype, while run_kinds checks
// the arguments and goes headless before it asks for that string and prints it.
String kinds_listing() {
    String out;
    for (const String& name : prototype_names()) {
        const Entity_Base& prototype = *prototypes().at(name);
        String line = name;
        if (prototype.is_solid()) line += " solid";
        if (prototype.is_deadly()) line += " deadly";
        // State names are listed whatever their values; a kind without a state function adds none.
        if (const Entity_Kind* kind = find_kind(name); kind && kind->state)
            for (const auto& [state, value] : kind->state(prototype)) line += " " + String(state);
        out += line + "\n";
    }
    return out;
}

int run_kinds(int argc, char**) {
    // The program name and --kinds make two; anything further exits with 2.
    if (argc != 2) {
        std::cerr << "usage: pelmora --kinds\n";
        return 2;
    }
    // Making the prototypes needs no window.
    Varno::Headless::enable();
    std::cout << kinds_listing();
    return 0;
}
