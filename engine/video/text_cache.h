// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rendered lines of text kept as GL textures, the most recently used first,
// so a line drawn every frame is rendered once.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

class Gl_Text_Cache {
public:
    // The line's texture when it is kept (then it becomes the most
    // recently used); 0 when not.
    unsigned int find(const String& key);
    // Renders a line white in the font (the draw colour tints it); 0 when
    // it cannot.
    static unsigned int render(void* ttf_font, const String& line);
    // Keeps a rendered line; the GL name it no longer keeps to make room,
    // to be deleted, or 0.
    unsigned int add(const String& key, unsigned int gl_name);
    // Every kept texture, to be deleted; the cache is empty after.
    std::vector<unsigned int> take_all();

    static String key(const String& font_name, const String& line) { return font_name + '\n' + line; }

private:
    struct Entry {
        String key;
        unsigned int gl_name = 0;
    };
    std::list<Entry> entries;  // most recently used first
};

}  // namespace Varno
