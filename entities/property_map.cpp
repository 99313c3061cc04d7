// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/property_map.h"

#include <algorithm>

using Varno::String;

Property_Map::const_iterator Property_Map::find(const String& key) const {
    return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
}

String& Property_Map::operator[](const String& key) {
    for (Entry& e : entries)
        if (e.first == key) return e.second;
    if (file_keys == reading) return entries.emplace_back(key, String()).second;
    const auto later = entries.begin() + static_cast<std::ptrdiff_t>(file_keys);
    const auto at = std::lower_bound(later, entries.end(), key,
                                     [](const Entry& e, const String& k) { return e.first < k; });
    return entries.insert(at, Entry(key, String()))->second;
}

const String& Property_Map::at(const String& key) const {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("no property " + key);
    return it->second;
}

bool Property_Map::erase(const String& key) {
    const auto it = find(key);
    if (it == end()) return false;
    const auto index = static_cast<std::size_t>(it - entries.begin());
    if (file_keys != reading && index < file_keys) --file_keys;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}
