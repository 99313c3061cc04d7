// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a sound file holds, without decoding it: headless runs with no sound
// device still need the music's length, and the asset tests check the rate
// the sounds were made at. Ogg Vorbis is read by libvorbisfile, the library
// the music streams through, so one reader says what a file holds.
#pragma once

#include <cstddef>

#include "engine/core/types.h"

namespace Varno {

struct Ogg_Info {
    int rate = 0;  // samples a second
    int channels = 0;
    float seconds = 0;
};

// The rate, channels and length of the Ogg Vorbis file at `path`: read only
// when it is a regular file within the asset size limit, and only as far as
// the library needs (the headers and the last pages). False when the file
// is no Ogg Vorbis stream.
bool read_ogg_info(const String& path, Ogg_Info& info);
// The same for a whole file in memory (the fuzz target calls it).
bool read_ogg_info(const unsigned char* data, std::size_t size, Ogg_Info& info);
// The "fmt " chunk of a RIFF WAVE file's head: channels and rate (seconds
// stay 0); false when there is none.
bool read_wav_head(const unsigned char* head, std::size_t size, Ogg_Info& info);

}  // namespace Varno
