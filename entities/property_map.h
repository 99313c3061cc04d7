// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An entity's room-file properties: key/value texts that keep a stable order,
// so that saving a room nobody changed gives back the same bytes. Keys keep
// the order the room file gave them in; keys that come later (set in the
// editor, or only looked up in play) follow them, sorted by key.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/types.h"

class Property_Map {
public:
    using Entry = std::pair<Varno::String, Varno::String>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // The value of `key`, added with the empty value when it is not there.
    Varno::String& operator[](const Varno::String& key);
    const Varno::String& at(const Varno::String& key) const;
    const_iterator find(const Varno::String& key) const;
    std::size_t count(const Varno::String& key) const { return find(key) == end() ? 0 : 1; }
    // Takes a key out; true when it was there.
    bool erase(const Varno::String& key);

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }

    // The keys so far are the ones the file gave, in its order; from now on
    // a new key takes its sorted place after them.
    void end_file_order() { file_keys = entries.size(); }

    // Same keys with the same values in the same order.
    bool operator==(const Property_Map& other) const { return entries == other.entries; }
    bool operator!=(const Property_Map& other) const { return !(*this == other); }

private:
    std::vector<Entry> entries;
    // Key -> place in `entries`, kept only for maps too long to search
    // through: a file may give an entity any number of keys.
    static constexpr std::size_t indexed_from = 16;
    std::unordered_map<Varno::String, std::size_t> index;
    void reindex(std::size_t from);
    // How many leading entries keep the file's order; none fixed while the
    // file is still being read (every key is appended then).
    static constexpr std::size_t reading = static_cast<std::size_t>(-1);
    std::size_t file_keys = reading;
};
