// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/cell_kind.h"

#include "engine/core/texture_names.h"

namespace {

Cell_Kind make_kind(const Varno::String& name, char code, bool solid) {
    Cell_Kind kind;
    kind.texture_name = name;
    kind.texture_id = name.empty() ? 0 : Varno::texture_id_for(name);
    kind.code = code;
    kind.solid = solid;
    return kind;
}

}  // namespace

Cell_Kinds::Cell_Kinds() {
    kinds.emplace('.', make_kind("space", '.', false));
    kinds.emplace('-', make_kind("wall", '-', false));
    kinds.emplace('_', make_kind("block", '_', true));
}

// The pointer stays good as long as the registry, since map nodes do not move and nothing is added
// after construction.
const Cell_Kind* Cell_Kinds::kind_for_code(char code) const {
    const auto it = kinds.find(code);
    return it == kinds.end() ? wall() : &it->second;
}

// Steps run '-' to '.' to '_', and '_' returns itself.
char Cell_Kinds::next_code(char code) const {
    auto it = kinds.find(code);
    if (it == kinds.end()) return kinds.begin()->first;
    const auto next = std::next(it);
    return next == kinds.end() ? code : next->first;
}

char Cell_Kinds::previous_code(char code) const {
    auto it = kinds.find(code);
    // The test for the first entry must precede std::prev, which may not step back from begin().
    if (it == kinds.end() || it == kinds.begin()) return kinds.begin()->first;
    return std::prev(it)->first;
}

const Cell_Kinds& cell_kinds() {
    // Built on the first call, so the texture ids are looked up then and not during program start.
    static const Cell_Kinds registry;
    return registry;
}
