// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/property_map.h"

#include <algorithm>

using Varno::String;

// Keeps the entries in a vector, which gives their order, and adds a hash index from key to place
// once there are more than 16. Lookups go through find, which picks the index or a plain scan by
// that count. Insertions and erasures shift later entries, so both must end in reindex.
Property_Map::const_iterator Property_Map::find(const String& key) const {
    if (entries.size() > indexed_from) {
        const auto it = index.find(key);
        return it == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
}

void Property_Map::reindex(std::size_t from) {
    if (entries.size() <= indexed_from) {
        index.clear();
        return;
    }
    // An empty index means the map has just grown past the limit, so the entries before the
    // changed place need adding too.
    if (index.empty()) from = 0;
    for (std::size_t i = from; i < entries.size(); ++i) index[entries[i].first] = i;
}

String& Property_Map::operator[](const String& key) {
    const auto found = find(key);
    if (found != entries.end()) return entries[static_cast<std::size_t>(found - entries.begin())].second;
    std::size_t place = entries.size();
    if (file_keys != reading) {
        // Only the tail after the file's keys is sorted: file keys b, a followed by new d, then c,
        // give b, a, c, d.
        const auto later = entries.begin() + static_cast<std::ptrdiff_t>(file_keys);
        place = static_cast<std::size_t>(
            std::lower_bound(later, entries.end(), key, [](const Entry& e, const String& k) { return e.first < k; }) -
            entries.begin());
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place), Entry(key, String()));
    reindex(place);
    // The reference holds until the next insertion or erasure, which may move the entries.
    return entries[place].second;
}

const String& Property_Map::at(const String& key) const {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("no property " + key);
    return it->second;
}

bool Property_Map::erase(const String& key) {
    const auto it = find(key);
    if (it == end()) return false;
    const auto place = static_cast<std::size_t>(it - entries.begin());
    // The border moves down with the file's keys, or the first sorted key would be taken for one
    // of them.
    if (file_keys != reading && place < file_keys) --file_keys;
    index.erase(entries[place].first);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(place));
    reindex(place);
    return true;
}
