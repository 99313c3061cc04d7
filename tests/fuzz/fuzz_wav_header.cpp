// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the WAV header reader: any bytes as a file's head, read
// directly and through the sound format check on a scratch file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/ogg_info.h"
#include "engine/audio/sound.h"

namespace {

std::filesystem::path scratch;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "wav header: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::filesystem::temp_directory_path() / ("pelmora_fuzz_wav_" + std::to_string(::getpid()) + ".wav");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Varno::Ogg_Info head;
    const bool wav = Varno::read_wav_head(data, size, head);
    if (wav && (head.channels < 0 || head.channels > 65535)) finding("a channel count no header can give");

    std::ofstream(scratch, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::optional<Varno::Sound_File_Format> format = Varno::sound_file_format(scratch.string());
    if (format &&
        (format->channels < 1 || format->channels > 2 || format->frequency < 8000 || format->frequency > 192000))
        finding("a format outside what the check lets through");
    return 0;
}
