// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/texture_names.h"

#include <deque>
#include <unordered_map>

namespace Varno {
namespace {

// Names and the ids they were given, for the whole process: the game keeps
// ids (cell kinds, animations) beyond any one engine's database.
struct Texture_Names {
    std::unordered_map<String, Texture_ID> ids;
    std::deque<String> names;  // index = id - 1; a deque, so names stay put as it grows
};

Texture_Names& texture_names() {
    static Texture_Names n;
    return n;
}

}  // namespace

Texture_ID texture_id_for(const String& name) {
    Texture_Names& n = texture_names();
    // Looked up before inserting: a name already known costs no allocation.
    if (const auto it = n.ids.find(name); it != n.ids.end()) return it->second;
    const Texture_ID id = Texture_ID(n.names.size() + 1);
    n.ids.emplace(name, id);
    n.names.push_back(name);
    return id;
}

const String& texture_name_of(Texture_ID id) {
    static const String none;
    const Texture_Names& n = texture_names();
    return id >= 1 && id <= n.names.size() ? n.names[id - 1] : none;
}

}  // namespace Varno
