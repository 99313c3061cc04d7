// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the Ogg Vorbis reader: any bytes as a whole file, in
// memory and through a scratch file. What is read must be sane, and the
// same both ways.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/ogg_info.h"

namespace {

std::filesystem::path scratch;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "ogg header: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::filesystem::temp_directory_path() / ("pelmora_fuzz_ogg_" + std::to_string(::getpid()) + ".ogg");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Varno::Ogg_Info memory;
    const bool in_memory = Varno::read_ogg_info(data, size, memory);
    if (in_memory) {
        if (memory.rate <= 0 || memory.channels <= 0 || memory.channels > 255)
            finding("a rate or channel count no header can give");
        if (!(memory.seconds >= 0) || memory.seconds == std::numeric_limits<float>::infinity())
            finding("a negative or undefined length");
    }

    std::ofstream(scratch, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Varno::Ogg_Info file;
    if (Varno::read_ogg_info(scratch.string(), file) != in_memory) finding("the file and its bytes disagree");
    if (in_memory && (file.rate != memory.rate || file.channels != memory.channels || file.seconds != memory.seconds))
        finding("the file and its bytes read differently");
    return 0;
}
