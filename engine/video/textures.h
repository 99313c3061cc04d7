// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texture database: names from assets/textures.txt ("name path.png").
// A name that is not listed, or whose file is missing, warns once and gives
// a stand-in, a magenta and black checker.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/texture_names.h"
#include "engine/core/types.h"

namespace Varno {

class Texture {
public:
    Texture_ID get_id() const { return id; }
    const String& get_name() const { return name; }
    // Size of the picture in pixels (0 until known).
    int get_width() const { return width; }
    int get_height() const { return height; }
    // True for the stand-in of a missing name.
    bool is_placeholder() const { return placeholder; }

private:
    friend class Textures;
    friend class Gl_Video;
    friend class Gl_Atlas;
    Texture_ID id = 0;
    String name;
    String path;
    int width = 0, height = 0;
    bool placeholder = false;
    bool loaded = false;
    // A picture the game made or read itself (no file of the lists): it
    // gets a GL object of its own, never a place in the shared atlas, so
    // it can be let go again.
    std::shared_ptr<const std::vector<unsigned char>> held;
    unsigned int gl_name = 0;  // its own GL object, when it has one
    // Where the picture sits in the video's shared atlas (texture
    // coordinates of its corner and its size), when it sits there.
    bool in_atlas = false;
    float atlas_u = 0, atlas_v = 0, atlas_du = 1, atlas_dv = 1;
};

class Textures {
public:
    // Never fails; see the header comment for missing names.
    Texture& operator[](const String& name);
    // The texture with this id; id 0 or an unknown id gives the shared
    // stand-in.
    Texture& operator[](Texture_ID id) { return id < index.size() && index[id] ? *index[id] : by_id_slow(id); }
    // A picture handed over as w x h tight RGBA rows, under a name of no
    // file (the same name again replaces its picture). forget() lets it go:
    // its GL object and pixels; the name then draws the stand-in.
    Texture& hold_picture(const String& name, int width, int height, std::vector<unsigned char> rgba);
    void forget(const String& name);
    // Re-reads assets/textures.txt. An id stands for its name for the whole
    // run, across reloads and engines, so ids kept by the game stay good.
    void reload();
    // GL objects are made again (after a lost context).
    void forget_gl_objects();

private:
    void ensure_listed();
    Texture& by_id_slow(Texture_ID id);
    Texture& missing(const String& name);
    bool listed = false;
    std::map<String, std::pair<String, bool>> entries;  // name -> path, loaded once
    std::map<Texture_ID, std::unique_ptr<Texture>> by_id;
    std::vector<Texture*> index;        // by id, for the per-quad lookup; null where by_id has none
    std::unique_ptr<Texture> stand_in;  // for id 0 and ids of no name
};

Textures& get_Textures();

}  // namespace Varno
