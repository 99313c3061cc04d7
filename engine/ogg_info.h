// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an Ogg Vorbis file holds, read from its headers alone: headless runs
// with no sound device still need the music's length, and the asset tests
// check the rate the sounds were made at.
#pragma once

#include "engine/types.h"

namespace Varno {

struct Ogg_Info {
    int rate = 0;      // samples a second
    int channels = 0;
    float seconds = 0;
};

// False when the file is no Ogg Vorbis stream.
bool read_ogg_info(const String& path, Ogg_Info& info);

}  // namespace Varno
