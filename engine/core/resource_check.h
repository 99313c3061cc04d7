// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that resource names resolve to files the engine can use: each name
// is listed in its database under assets/, and its file exists and reads as
// its kind (a picture libpng decodes, a font SDL_ttf opens, a sound the
// mixer loads, a colour of four numbers from 0 to 1).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

struct Resource_Names {
    std::vector<String> textures, fonts, colors, sounds;
};

// One line per problem, such as `sound "jump2": cannot load sounds/jump2.ogg
// (...)`; empty when everything resolves. Sounds are loaded through the mixer
// opened on SDL's "dummy" audio driver when no driver is named, so no sound
// card is needed.
std::vector<String> check_resources(const Resource_Names& names);

struct Sound_Level {
    float loudness = 0;  // RMS of the loudest 50 ms, as a fraction of full scale
    float peak = 0;
    float first = 0;  // the first sample
    float last = 0;   // the RMS of the last 5 ms
};

// Loads a sound file through the mixer, as the game does, and measures it;
// false when the mixer cannot load it.
bool measure_sound(const String& path, Sound_Level& level);
// The same for many files with the mixer opened once; none where one fails.
std::vector<std::optional<Sound_Level>> measure_sounds(const std::vector<String>& paths);

}  // namespace Varno
