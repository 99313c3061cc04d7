// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/mixer_library.h"

#include <dlfcn.h>

#include <string>

namespace Varno {
namespace {

// Opened with dlopen, so a package's automatic dependencies miss it: its
// package is named in debian/control, and tools/check-package.sh finds every
// "..._soname" here and checks the built package depends on its owner.
constexpr const char* mixer_soname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    Mixer_Library functions{};
    bool ok = false;
    std::string problem;
};

template <typename F>
bool resolve(void* handle, const char* name, F& f, std::string& problem) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f && problem.empty()) problem = std::string(mixer_soname) + " has no " + name;
    return f != nullptr;
}

Loaded load() {
    Loaded l;
    // Never closed: the mixer's thread and its chunks live until exit.
    void* handle = dlopen(mixer_soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.problem = why ? why : std::string("cannot load ") + mixer_soname;
        return l;
    }
    Mixer_Library& m = l.functions;
    bool ok = true;
    ok &= resolve(handle, "Mix_OpenAudio", m.OpenAudio, l.problem);
    ok &= resolve(handle, "Mix_CloseAudio", m.CloseAudio, l.problem);
    ok &= resolve(handle, "Mix_QuerySpec", m.QuerySpec, l.problem);
    ok &= resolve(handle, "Mix_AllocateChannels", m.AllocateChannels, l.problem);
    ok &= resolve(handle, "Mix_ReserveChannels", m.ReserveChannels, l.problem);
    ok &= resolve(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, l.problem);
    ok &= resolve(handle, "Mix_FreeChunk", m.FreeChunk, l.problem);
    ok &= resolve(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, l.problem);
    ok &= resolve(handle, "Mix_HaltChannel", m.HaltChannel, l.problem);
    ok &= resolve(handle, "Mix_Playing", m.Playing, l.problem);
    ok &= resolve(handle, "Mix_Volume", m.Volume, l.problem);
    ok &= resolve(handle, "Mix_HookMusic", m.HookMusic, l.problem);
    l.ok = ok;
    return l;
}

const Loaded& loaded() {
    static const Loaded l = load();
    return l;
}

}  // namespace

const Mixer_Library* mixer_library() { return loaded().ok ? &loaded().functions : nullptr; }

const char* mixer_library_problem() { return loaded().problem.c_str(); }

}  // namespace Varno
