// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the Ogg Vorbis header readers: any bytes as the head of a
// file (its first page) and as its tail (the last page's length), and the
// whole reader through a scratch file. What is read must be sane.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    Varno::Ogg_Info head;
    if (Varno::read_ogg_head(data, size, head) && (head.rate <= 0 || head.channels < 0 || head.channels > 255))
        finding("a rate or channel count no header can give");
    std::uint64_t granule = 0;
    Varno::read_ogg_last_granule(data, size, granule);

    std::ofstream(scratch, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Varno::Ogg_Info whole;
    if (Varno::read_ogg_info(scratch.string(), whole)) {
        if (whole.rate != head.rate || whole.channels != head.channels) finding("the file and its head disagree");
        if (!(whole.seconds >= 0)) finding("a negative or undefined length");
    }
    return 0;
}
