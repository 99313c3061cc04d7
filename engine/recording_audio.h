// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound for headless runs: every sound played is recorded with its gain, for
// tests. It plays through SDL_mixer only when SDL_AUDIODRIVER names a driver
// (dummy or disk in the tests), so a simulation never makes noise.
#pragma once

#include <vector>

#include "engine/sdl_mixer_audio.h"
#include "engine/sound.h"

namespace Varno {

class Recording_Audio : public Sdl_Mixer_Audio {
public:
    void played(const String& name, float gain, bool from_source, bool found) override;

    const std::vector<Played_Sound>& heard() const { return sounds; }
    void clear() { sounds.clear(); }

protected:
    bool may_open_device() const override;

private:
    std::vector<Played_Sound> sounds;
};

}  // namespace Varno
