// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/text_cache.h"

#include <GL/gl.h>
#include <SDL_ttf.h>

#include "engine/video/gl_common.h"

namespace Varno {
namespace {
// Rendered lines of text kept as textures.
constexpr std::size_t text_cache_limit = 256;
}  // namespace

unsigned int Gl_Text_Cache::find(const String& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->key == key) {
            entries.splice(entries.begin(), entries, it);
            return it->gl_name;
        }
    return 0;
}

unsigned int Gl_Text_Cache::render(void* ttf_font, const String& line) {
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(ttf_font), line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return 0;
    int w = 0, h = 0;
    const unsigned int name = texture_from_surface(surface, w, h);
    SDL_FreeSurface(surface);
    if (!name) return 0;
    // Text shrunk by a view loses whole strokes under nearest sampling
    // (dots of i, thin bars); averaging keeps it readable. Enlarged text
    // stays sharp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return name;
}

unsigned int Gl_Text_Cache::add(const String& key, unsigned int gl_name) {
    unsigned int dropped = 0;
    if (entries.size() >= text_cache_limit) {
        dropped = entries.back().gl_name;
        entries.pop_back();
    }
    entries.push_front({key, gl_name});
    return dropped;
}

std::vector<unsigned int> Gl_Text_Cache::take_all() {
    std::vector<unsigned int> names;
    for (const Entry& entry : entries) names.push_back(entry.gl_name);
    entries.clear();
    return names;
}

}  // namespace Varno
