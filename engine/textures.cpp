/*
 * Hands out texture records by name or id and creates a named one when it is first asked for. An
 * id is the record's place in by_id plus one, which leaves 0 free to mean none. Names that are
 * unlisted or whose file is absent get a placeholder record, so a lookup always returns something
 * to draw. reload drops the records, and ids and references from before it must not be used
 * afterwards.
 */
#include "engine/textures.h"

#include "engine/asset_lists.h"
#include "engine/engine.h"
#include "engine/file_ops.h"
#include "engine/warnings.h"

namespace Varno {
namespace {

// The stand-in's size in pixels (its picture is made by the video backend).
constexpr int placeholder_size = 8;

}  // namespace

Textures& get_Textures() { return get_Engine().textures; }

void Textures::ensure_listed() {
    if (listed) return;
    listed = true;
    for (const auto& w : read_asset_list("textures.txt")) {
        if (w.size() < 2) {
            warn_once("textures.txt: the entry \"" + w[0] + "\" names no file");
            continue;
        }
        entries[w[0]] = {asset_path(w[1]), false};
    }
}

Texture& Textures::missing(const String& name) {
    auto texture = std::make_unique<Texture>();
    // Taken before the push, so the first record gets id 1 and lies at index 0.
    texture->id = Texture_ID(by_id.size() + 1);
    texture->name = name;
    texture->placeholder = true;
    texture->width = texture->height = placeholder_size;
    by_id.push_back(std::move(texture));
    return *by_id.back();
}

Texture& Textures::operator[](const String& name) {
    ensure_listed();
    if (const auto it = ids.find(name); it != ids.end()) return *by_id[it->second - 1];
    const auto entry = entries.find(name);
    Texture* texture = nullptr;
    if (entry == entries.end()) {
        warn_once("texture \"" + name + "\" is not listed in assets/textures.txt; drawing a placeholder");
        texture = &missing(name);
    } else if (!File_Ops::file_exists(entry->second.first)) {
        warn_once("texture \"" + name + "\": cannot find " + entry->second.first + "; drawing a placeholder");
        texture = &missing(name);
    } else {
        texture = &missing(name);
        texture->placeholder = false;
        // No picture has been read at this point, so the size is not known yet.
        texture->width = texture->height = 0;
        texture->path = entry->second.first;
    }
    // Placeholders are remembered too, so a missing file is looked for once until reload.
    ids[name] = texture->id;
    return *texture;
}

Texture& Textures::operator[](Texture_ID id) {
    if (id >= 1 && id <= by_id.size()) return *by_id[id - 1];
    if (placeholder_id == 0) {
        // The shared stand-in has no name of its own in the lists.
        placeholder_id = missing("").id;
    }
    return *by_id[placeholder_id - 1];
}

void Textures::forget_gl_objects() {
    for (auto& texture : by_id) {
        get_Engine().video_backend().release_texture(texture->gl_name);
        texture->gl_name = 0;
    }
}

void Textures::reload() {
    // Comes first, because the names to release are kept in the records cleared below.
    forget_gl_objects();
    listed = false;
    entries.clear();
    by_id.clear();
    ids.clear();
    placeholder_id = 0;
}

}  // namespace Varno
