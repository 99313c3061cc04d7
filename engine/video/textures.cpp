// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/textures.h"

#include "engine/core/asset_lists.h"
#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// The stand-in's size in pixels (its picture is made by the video backend).
constexpr int placeholder_size = 8;

}  // namespace

Textures& get_Textures() { return get_Engine().textures; }

// Reads the list on the first name lookup, not at start-up. The flag is set before reading, so an
// empty or unreadable list is not read again on each lookup; only reload() clears it.
void Textures::ensure_listed() {
    if (listed) return;
    listed = true;
    for (const auto& w : read_asset_list("textures.txt")) {
        if (w.size() < 2) {
            warn_once("textures.txt: the entry \"" + w[0] + "\" names no file");
            continue;
        }
        // Assignment, not insertion: when a name is listed twice, the later line's path wins.
        entries[w[0]] = {asset_path(w[1]), false};
    }
}

// Makes and registers a record for any name, good or bad; operator[] turns it into a real texture
// afterwards. Call it only when index has no record for the id: replacing one in by_id would
// destroy a Texture that callers may still refer to.
Texture& Textures::missing(const String& name) {
    auto texture = std::make_unique<Texture>();
    texture->id = texture_id_for(name);
    texture->name = name;
    texture->placeholder = true;
    texture->width = texture->height = placeholder_size;
    Texture& made = *texture;
    // Ids index the vector directly: with size 3, id 5 grows it to 6 and leaves 3 and 4 null.
    // Growing moves only pointers, so references to textures stay valid.
    if (index.size() <= made.id) index.resize(made.id + 1, nullptr);
    index[made.id] = &made;
    by_id[made.id] = std::move(texture);
    return made;
}

// Placeholders are registered like real textures, so a bad name costs its file check once, and a
// file that appears later is noticed only after reload().
Texture& Textures::operator[](const String& name) {
    ensure_listed();
    if (const Texture_ID id = texture_id_for(name); id < index.size() && index[id]) return *index[id];
    const auto entry = entries.find(name);
    Texture* texture = nullptr;
    if (entry == entries.end()) {
        warn_once("texture \"" + name + "\" is not listed in assets/textures.txt; drawing a placeholder");
        texture = &missing(name);
    } else if (!File_Ops::file_exists(entry->second.first)) {
        warn_once("texture \"" + name + "\": cannot find " + entry->second.first + "; drawing a placeholder");
        texture = &missing(name);
    } else {
        // Borrows the registration in missing(), then undoes its placeholder state: size 0 means
        // not known yet, and path says where the picture is.
        texture = &missing(name);
        texture->placeholder = false;
        texture->width = texture->height = 0;
        texture->path = entry->second.first;
    }
    return *texture;
}

// Reuses an existing record, so references and ids held for the name show the new picture. The
// list is not consulted, so a held name hides a listed one.
Texture& Textures::hold_picture(const String& name, int width, int height, std::vector<unsigned char> rgba) {
    const Texture_ID id = texture_id_for(name);
    Texture& texture = id < index.size() && index[id] ? *index[id] : missing(name);
    get_Engine().video_backend().release_texture(texture.gl_name);
    texture.gl_name = 0;
    texture.in_atlas = false;
    texture.path.clear();
    // Widening to size_t before multiplying avoids int overflow, and the sign tests come first
    // because a negative size would convert to a huge one. A 2 by 3 picture needs exactly 24
    // bytes.
    const bool whole = width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4;
    texture.placeholder = !whole;
    texture.width = whole ? width : placeholder_size;
    texture.height = whole ? height : placeholder_size;
    texture.held = whole ? std::make_shared<const std::vector<unsigned char>>(std::move(rgba)) : nullptr;
    return texture;
}

// Acts only on held pictures; file textures and unknown names are left alone. The record stays
// registered, so references to it remain valid.
void Textures::forget(const String& name) {
    const Texture_ID id = texture_id_for(name);
    if (id >= index.size() || !index[id] || !index[id]->held) return;
    Texture& texture = *index[id];
    get_Engine().video_backend().release_texture(texture.gl_name);
    texture.gl_name = 0;
    texture.held.reset();
    texture.placeholder = true;
    texture.width = texture.height = placeholder_size;
}

// Reached when index has no record. The lookup by name below registers one, so the next use of
// that id takes the inline path.
Texture& Textures::by_id_slow(Texture_ID id) {
    // An id given out for a name this database has not looked up yet.
    if (const String& name = texture_name_of(id); !name.empty()) return (*this)[name];
    if (!stand_in) {
        // The shared stand-in has no name of its own in the lists.
        stand_in = std::make_unique<Texture>();
        stand_in->id = texture_id_for("");
        stand_in->placeholder = true;
        stand_in->width = stand_in->height = placeholder_size;
    }
    return *stand_in;
}

// Drops GL names but keeps the records, their paths and held pixels. Each name is zeroed once
// released, so a later call cannot release it twice.
void Textures::forget_gl_objects() {
    Video_Backend& backend = get_Engine().video_backend();
    for (auto& [id, texture] : by_id) {
        backend.release_texture(texture->gl_name);
        texture->gl_name = 0;
        texture->in_atlas = false;
    }
    if (stand_in) {
        backend.release_texture(stand_in->gl_name);
        stand_in->gl_name = 0;
        stand_in->in_atlas = false;
    }
    backend.forget_atlas();
}

// GL objects are released first, while the records still know their names. Clearing by_id then
// destroys every listed or held texture, so no Texture reference or pointer may be kept across
// this call; ids may.
void Textures::reload() {
    forget_gl_objects();
    listed = false;
    entries.clear();
    by_id.clear();
    index.clear();
    stand_in.reset();
}

}  // namespace Varno
