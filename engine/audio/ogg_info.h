// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an Ogg Vorbis file holds, read from its headers alone: headless runs
// with no sound device still need the music's length, and the asset tests
// check the rate the sounds were made at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/types.h"

namespace Varno {

struct Ogg_Info {
    int rate = 0;  // samples a second
    int channels = 0;
    float seconds = 0;
};

// False when the file is no Ogg Vorbis stream.
bool read_ogg_info(const String& path, Ogg_Info& info);

// The header readers on bytes in memory, the one place each format's
// headers are read (the fuzz targets call them too).
// The identification packet of the first page: channels and rate; false
// when `head` does not start an Ogg Vorbis stream.
bool read_ogg_head(const unsigned char* head, std::size_t size, Ogg_Info& info);
// The granule position of the last page in `data` that ends a packet;
// false when there is none.
bool read_ogg_last_granule(const unsigned char* data, std::size_t size, std::uint64_t& granule);
// The "fmt " chunk of a RIFF WAVE file's head: channels and rate (seconds
// stay 0); false when there is none.
bool read_wav_head(const unsigned char* head, std::size_t size, Ogg_Info& info);

}  // namespace Varno
