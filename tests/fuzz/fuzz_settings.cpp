// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the settings reader: any bytes are read as settings.txt.
// Whatever reads must be within its limits, and what the game writes for it
// must read back as the same settings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/headless.h"
#include "engine/core/settings.h"

namespace {

// Aborting is what makes libFuzzer count the input as a crash and keep it.
[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "settings: %s\n", what);
    std::abort();
}

// Presence of each optional is compared before its value, so b is dereferenced only when both hold
// one. Everything must match exactly except the dead zone, which may move by 0.005: 0.123 against
// 0.12 passes, against 0.13 fails.
bool same(const Varno::Settings& a, const Varno::Settings& b) {
    return a.window_size.has_value() == b.window_size.has_value() &&
           (!a.window_size || (a.window_size->x == b.window_size->x && a.window_size->y == b.window_size->y)) &&
           a.fullscreen == b.fullscreen && a.scaling == b.scaling && a.effects_volume == b.effects_volume &&
           a.music_volume == b.music_volume && a.dead_zone.has_value() == b.dead_zone.has_value() &&
           (!a.dead_zone || std::fabs(*a.dead_zone - *b.dead_zone) <= 0.005f) && a.rumble == b.rumble &&
           a.bindings == b.bindings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Varno::Headless::enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size is passed because the bytes have no terminator and may contain zeros.
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    const Varno::Settings read = Varno::parse_settings(text, "fuzz");
    for (const int volume : {read.effects_volume, read.music_volume, read.rumble})
        if (volume < 0 || volume > 100) finding("a percentage out of 0..100");
    // Written as a negated range so that NaN, which fails every comparison, is caught too.
    if (read.dead_zone && !(*read.dead_zone >= 0 && *read.dead_zone <= Varno::max_dead_zone))
        finding("a dead zone out of its range");
    if (read.window_size && (read.window_size->x <= 0 || read.window_size->y <= 0)) finding("a window of no size");
    const Varno::String written = Varno::format_settings(read);
    const Varno::Settings again = Varno::parse_settings(written, "fuzz (written)");
    if (!same(read, again)) finding("written settings read back differently");
    // Comparing the text as well catches a dead zone that same() tolerates but that would change
    // the file on a second save.
    if (Varno::format_settings(again) != written) finding("written settings are written differently");
    // One process runs many inputs, so warnings must not pile up between them.
    Varno::Headless::clear_warnings();
    return 0;
}
