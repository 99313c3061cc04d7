// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound for headless runs: every sound played is recorded with its gain, for
// tests. It plays through SDL_mixer only when SDL_AUDIODRIVER names a driver
// (dummy or disk in the tests), so a simulation never makes noise.
#pragma once

#include <vector>

#include "engine/audio/sdl_mixer_audio.h"
#include "engine/audio/sound.h"

namespace Varno {

class Recording_Audio : public Sdl_Mixer_Audio {
public:
    // Audible: it plays through the sound device as the window's own sound
    // does (a watched replay, whose trace lists what was heard).
    explicit Recording_Audio(bool audible_ = false) : audible(audible_) {}

    void played(const String& name, float gain, bool from_source, bool found) override;

    const std::vector<Played_Sound>& heard() const { return sounds; }
    void clear() { sounds.clear(); }

protected:
    bool may_open_device() const override;

private:
    bool audible = false;
    std::vector<Played_Sound> sounds;
};

}  // namespace Varno
