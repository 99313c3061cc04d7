// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target for the replay's step arithmetic: the bytes are an input
// script, read as --replay reads it, and the first eight are also a --steps
// value. The step a replay stops at must be past every event of the script
// (or the --steps given), and no sum on the way may overflow (the sanitizer
// build stops on one).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/replay.h"
#include "game/simulate.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "replay steps: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    const Script_Parse_Result parsed = parse_input_script(text);
    for (const Script_Event& e : parsed.events)
        if (e.step < 0 || e.step > max_script_step) finding("a step out of its bounds was read");

    long asked = -1;
    if (size >= 8) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        // As the command line would give it: digits, read or refused.
        const std::string digits = std::to_string(raw);
        if (!parse_step_count(digits, asked)) asked = -1;
    }
    const long last = replay_last_step(parsed.events, asked);
    if (asked > 0 && last != asked) finding("--steps was not kept");
    if (asked <= 0 && !parsed.events.empty() && last <= parsed.events.back().step)
        finding("the replay stops before the script's last event");
    if (last < 1) finding("a replay of no steps");
    return 0;
}
