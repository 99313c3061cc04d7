// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the resource lists (assets/*.txt): any bytes are taken as
// every list at once, in a scratch data folder, and every name they list is
// looked up. Colours must come out within 0..1. Only names the lists do not
// give are looked up as fonts and sounds, so the fuzzer never has the game
// open files of its choosing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/file_ops.h"
#include "engine/core/headless.h"
#include "engine/core/resources.h"
#include "engine/audio/sound.h"

namespace {

std::filesystem::path scratch;

[[noreturn]] void finding(const char* what, const Varno::String& name) {
    std::fprintf(stderr, "resource lists: %s: '%s'\n", what, name.c_str());
    std::abort();
}

bool in_unit_range(float v) { return v >= 0 && v <= 1; }

constexpr int textures_per_input = 8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Varno::Headless::enable();
    scratch = std::filesystem::path("/dev/shm") / ("pelmora_fuzz_lists_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "assets");
    Varno::File_Ops::set_data_dir(scratch.string());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* list : {"textures.txt", "fonts.txt", "colors.txt", "sounds.txt"})
        std::ofstream(scratch / "assets" / list, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Varno::get_Textures().reload();
    Varno::get_Fonts().reload();
    Varno::get_Colors().reload();
    Varno::get_Sounds().reload();

    int textures_asked = 0;
    for (const auto& words : Varno::read_asset_list("colors.txt")) {
        if (words.empty()) finding("an empty entry", "");
        const Varno::Color& c = Varno::get_Colors()[words[0]];
        if (!in_unit_range(c.a) || !in_unit_range(c.r) || !in_unit_range(c.g) || !in_unit_range(c.b))
            finding("a colour out of 0..1", words[0]);
        // The game keeps every texture name it was asked for, for good: a
        // few a run keep the target's memory flat.
        if (++textures_asked > textures_per_input) continue;
        Varno::Texture& t = Varno::get_Textures()[words[0]];
        if (Varno::get_Textures()[t.get_id()].get_name() != t.get_name()) finding("a texture id that lies", words[0]);
    }
    // Reads the font and sound lists without opening what they name (a font
    // looked up after a reload would be opened and kept for good).
    Varno::get_Fonts().is_listed("\x01 never listed");
    Varno::get_Sounds()["\x01 never listed"];
    Varno::Headless::clear_warnings();
    Varno::Headless::clear_console();
    Varno::Headless::clear_draws();
    Varno::Headless::forget_told_problems();
    return 0;
}
