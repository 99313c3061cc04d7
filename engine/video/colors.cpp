// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/colors.h"

#include <cmath>

#include <algorithm>
#include <cstdlib>

#include "engine/core/asset_lists.h"
#include "engine/core/engine.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// "nan" and "inf" read as numbers but no clamp makes a colour of them.
bool parse_float(const String& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The whole text must be a number: empty text leaves end at the start, and "0.5x" leaves it at
    // the x.
    return end != text.c_str() && *end == '\0' && std::isfinite(out);
}

}  // namespace

Colors& get_Colors() { return get_Engine().colors; }

void Colors::ensure_listed() {
    if (listed) return;
    // Set before reading, so a list that gives no entries is not read again at each lookup.
    listed = true;
    for (const auto& w : read_asset_list("colors.txt")) {
        float v[4] = {0, 0, 0, 0};
        bool good = w.size() >= 5;
        for (int i = 0; good && i < 4; ++i) good = parse_float(w[std::size_t(i) + 1], v[i]);
        if (!good) {
            warn_once("colors.txt: the entry \"" + w[0] + "\" needs alpha, red, green and blue");
            continue;
        }
        for (float& c : v) c = std::clamp(c, 0.0f, 1.0f);
        // Alpha comes first. A name listed twice keeps its last good entry.
        colors[w[0]] = Color(v[0], v[1], v[2], v[3]);
    }
}

const Color& Colors::operator[](const String& name) {
    ensure_listed();
    if (const auto it = colors.find(name); it != colors.end()) return it->second;
    warn_once("colour \"" + name + "\" is not listed in assets/colors.txt; using opaque white");
    // The white is stored under the name, so later lookups find it. Map entries do not move, so a
    // returned reference holds until reload.
    return colors[name] = Color();
}

// The list is read again at the next lookup, not here.
void Colors::reload() {
    listed = false;
    colors.clear();
}

}  // namespace Varno
