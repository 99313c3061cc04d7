// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/recording_audio.h"

#include <cstdlib>

namespace Varno {
namespace {
constexpr std::size_t max_played_kept = 10000;
}  // namespace

void Recording_Audio::played(const String& name, float gain, bool from_source, bool found) {
    // At 10000 entries the older 5000 go at once, so the list stays bounded without shifting on
    // every sound.
    if (sounds.size() >= max_played_kept) sounds.erase(sounds.begin(), sounds.begin() + sounds.size() / 2);
    // Sources are scaled by the music volume, effects by the effects volume.
    sounds.push_back({name, gain * volume(from_source), from_source, found});
}

bool Recording_Audio::may_open_device() const {
    if (audible) return true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // An empty value counts as unset.
    return driver && *driver;
}

}  // namespace Varno
