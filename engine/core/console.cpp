// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/console.h"

#include <cstdio>

#include "engine/core/engine.h"

namespace Varno {

namespace {
// Long simulations write many lines; the oldest go first.
constexpr std::size_t max_kept_lines = 10000;
}  // namespace

void set_console_echo(bool on) { get_Engine().console_echo = on; }

void write_to_console(const String& line) {
    Engine& engine = get_Engine();
    if (engine.console_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (!engine.get_setup().keep_records) return;
    if (engine.console_lines.size() >= max_kept_lines) engine.console_lines.pop_front();
    engine.console_lines.push_back(line);
}

}  // namespace Varno
