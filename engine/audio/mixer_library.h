// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's functions, from SDL_mixer loaded when sound first starts. Linked
// at start it pulls some seventy libraries (codecs, sound servers) into every
// launch, and the first frame waits for each of them.
#pragma once

#include <SDL_mixer.h>

namespace Varno {

struct Mixer_Library {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ReserveChannels) ReserveChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_HookMusic) HookMusic;

    Mix_Chunk* LoadWAV(const char* path) const { return LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1); }
    int PlayChannel(int channel, Mix_Chunk* chunk, int loops) const {
        return PlayChannelTimed(channel, chunk, loops, -1);
    }
};

// Loaded on the first call and kept for the process; null when the library or
// one of its functions is missing, and then mixer_library_problem() says why.
const Mixer_Library* mixer_library();
const char* mixer_library_problem();

}  // namespace Varno
