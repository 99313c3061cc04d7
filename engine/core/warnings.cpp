// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/warnings.h"
#include "engine/core/identity.h"

#include <iostream>

#include "engine/core/engine.h"

namespace Varno {
namespace {
// Long simulations may warn often; the oldest go first.
constexpr std::size_t max_kept_warnings = 10000;
}  // namespace

void warn(const String& message) {
    std::cerr << game_identity().name << ": " << message << std::endl;
    Engine& engine = get_Engine();
    // Printing comes first, so a message reaches standard error whether or not the engine keeps
    // records.
    if (!engine.get_setup().keep_records) return;
    auto& kept = engine.warnings;
    // Drops the older half in one go: 10000 become 5000, so the shift is paid about once in 5000
    // warnings rather than on each.
    if (kept.size() >= max_kept_warnings) kept.erase(kept.begin(), kept.begin() + kept.size() / 2);
    kept.push_back(message);
}

String printable(const String& text) {
    String out;
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass unchanged instead of looking negative. A
    // newline becomes \x0a.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

void warn_once(const String& message) {
    if (get_Engine().warned.insert(message).second) warn(message);
}

}  // namespace Varno
