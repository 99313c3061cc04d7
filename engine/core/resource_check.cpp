// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/resource_check.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "SDL.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/video/fonts.h"
#include "engine/video/png_file.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/resources.h"

namespace Varno {
namespace {

// Follows requested names through the lists under assets/ to their files and opens each file with
// the library for its kind, gathering problem lines rather than stopping at the first; a colour's
// numbers are checked in place. Sounds need an open mixer, so Load_Mixer uses a device that is
// already open or opens one, and its destructor undoes just what it started. The measuring
// functions load through the same helper but take paths as given, with no list lookup, and work
// from the squares of the samples.
constexpr int check_mix_frequency = 44100;
constexpr int check_mix_chunk_bytes = 1024;
constexpr float loudness_window_seconds = 0.05f;
constexpr float tail_seconds = 0.005f;  // every effect ends on a fade this long

// name -> the words after it, from an assets list.
std::map<String, std::vector<String>> listed(const String& list) {
    std::map<String, std::vector<String>> out;
    // A name listed twice keeps the words of its later line. A name alone on its line would give
    // an empty vector, so callers test for that before taking the first word.
    for (const auto& w : read_asset_list(list)) out[w[0]] = std::vector<String>(w.begin() + 1, w.end());
    return out;
}

bool is_unit_number(const String& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so `end` must reach the terminator: "0.5"
    // passes, "0.5x" fails. An empty word would pass that test too, hence the separate one.
    return !text.empty() && *end == '\0' && v >= 0 && v <= 1;
}

// Why a listed file cannot be read ("no file PATH", or PATH and the
// problem); empty when it can.
String unreadable(const String& path) {
    const File_Read::Result file = File_Read::check(path, File_Read::max_asset_bytes);
    if (file.ok()) return String();
    return file.status == File_Read::Status::missing ? "no file " + path : path + " " + file.problem;
}

// The mixer on the dummy driver, for loading only.
class Load_Mixer {
public:
    Load_Mixer() {
        if (!(mix = mixer_library())) {
            error = mixer_library_problem();
            return;
        }
        // An SDL_AUDIODRIVER already in the environment wins. This comes before SDL_InitSubSystem,
        // which reads the variable to pick its driver.
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                error = SDL_GetError();
                return;
            }
            started_audio = true;
        }
        // QuerySpec gives 0 while no device is open. A device opened elsewhere is used in its own
        // format and left open afterwards, as `opened` stays false.
        if (mix->QuerySpec(nullptr, nullptr, nullptr) == 0) {
            if (mix->OpenAudio(check_mix_frequency, AUDIO_S16SYS, 2, check_mix_chunk_bytes) != 0) {
                error = SDL_GetError();
                return;
            }
            opened = true;
        }
        ready = true;
    }
    // Runs after a failed constructor step too, since those steps return instead of throwing: if
    // OpenAudio fails, an audio subsystem started just before is still shut down. The device
    // closes before its subsystem.
    ~Load_Mixer() {
        if (opened) mix->CloseAudio();
        if (started_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Load_Mixer(const Load_Mixer&) = delete;
    Load_Mixer& operator=(const Load_Mixer&) = delete;

    bool ready = false;
    String error;
    const Mixer_Library* mix = nullptr;  // null when the library would not load

private:
    bool started_audio = false;
    bool opened = false;
};

}  // namespace

std::vector<String> check_resources(const Resource_Names& names) {
    std::vector<String> problems;
    if (File_Ops::data_dir().empty()) return {"no data folder with an assets/ folder was found"};

    const auto textures = listed("textures.txt");
    for (const String& name : names.textures) {
        const String label = "texture \"" + name + "\"";
        const auto it = textures.find(name);
        if (it == textures.end() || it->second.empty()) {
            problems.push_back(label + ": not listed in assets/textures.txt");
            continue;
        }
        const String path = asset_path(it->second[0]);
        if (const String why = unreadable(path); !why.empty()) {
            problems.push_back(label + ": " + why);
            continue;
        }
        if (const Png_Picture picture = read_png(path); picture.rgba.empty())
            problems.push_back(label + ": " + path + " is no picture (" + picture.problem + ")");
    }

    const auto fonts = listed("fonts.txt");
    if (!TTF_WasInit()) TTF_Init();
    for (const String& name : names.fonts) {
        const String label = "font \"" + name + "\"";
        const auto it = fonts.find(name);
        if (it == fonts.end() || it->second.size() < 2) {
            problems.push_back(label + ": not listed in assets/fonts.txt with a file and a point size");
            continue;
        }
        const String path = font_file(font_name_of(it->second, 0));
        // The size is the last word of the entry. strtol gives 0 for a word that does not start
        // with a number, and the test for sizes below 1 catches that.
        const long size = std::strtol(it->second.back().c_str(), nullptr, 10);
        if (const String why = unreadable(path); !why.empty()) {
            problems.push_back(label + ": " + why);
        } else if (size < 1) {
            problems.push_back(label + ": bad point size " + it->second.back());
        } else if (TTF_Font* font = TTF_OpenFont(path.c_str(), int(size))) {
            TTF_CloseFont(font);
        } else {
            problems.push_back(label + ": " + path + " is no font (" + TTF_GetError() + ")");
        }
    }

    const auto colors = listed("colors.txt");
    for (const String& name : names.colors) {
        const String label = "colour \"" + name + "\"";
        const auto it = colors.find(name);
        if (it == colors.end()) {
            problems.push_back(label + ": not listed in assets/colors.txt");
            continue;
        }
        bool good = it->second.size() == 4;
        for (const String& v : it->second) good = good && is_unit_number(v);
        if (!good) problems.push_back(label + ": needs alpha, red, green and blue, each from 0 to 1");
    }

    const auto sounds = listed("sounds.txt");
    Load_Mixer mixer;
    // Said once, not for each sound. The loop below still runs without a mixer, so unlisted names
    // and unreadable files are reported as well.
    if (!mixer.ready && !names.sounds.empty())
        problems.push_back("cannot open the mixer to load sounds: " + mixer.error);
    for (const String& name : names.sounds) {
        const String label = "sound \"" + name + "\"";
        const auto it = sounds.find(name);
        if (it == sounds.end() || it->second.empty()) {
            problems.push_back(label + ": not listed in assets/sounds.txt");
            continue;
        }
        const String path = asset_path(it->second[0]);
        if (const String why = unreadable(path); !why.empty()) {
            problems.push_back(label + ": " + why);
        } else if (!mixer.ready) {
            continue;
        } else if (Mix_Chunk* chunk = mixer.mix->LoadWAV(path.c_str())) {
            mixer.mix->FreeChunk(chunk);
        } else {
            problems.push_back(label + ": cannot load " + path + " (" + SDL_GetError() + ")");
        }
    }
    return problems;
}

namespace {

// Needs a ready mixer. `level` is left untouched when the load fails.
bool measure_with(const Load_Mixer& mixer, const String& path, Sound_Level& level) {
    Mix_Chunk* chunk = mixer.mix->LoadWAV(path.c_str());
    if (!chunk) return false;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mixer.mix->QuerySpec(&frequency, &format, &channels);
    // The mixer holds 16-bit samples, its channels interleaved.
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    // From bytes to frames: 17640 bytes in stereo are 8820 samples, so 4410 frames, or 0.1 s at
    // 44100 Hz.
    const std::size_t frames = chunk->alen / sizeof(Sint16) / std::size_t(std::max(channels, 1));
    std::vector<double> squares(frames);
    level = Sound_Level();
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[i * std::size_t(channels) + std::size_t(c)];
        // The channels are averaged into one value: 16384 on the left and 0 on the right give
        // 8192, which is 0.25 of full scale. Dividing by 32768 puts the lowest sample, -32768, at
        // exactly -1.
        const double v = sum / channels / 32768.0;
        squares[i] = v * v;
        level.peak = std::max(level.peak, float(std::fabs(v)));
    }
    mixer.mix->FreeChunk(chunk);
    if (frames > 0) level.first = float(std::sqrt(squares[0]));
    // At 44100 Hz this is 220 frames; a sound shorter than that is all tail.
    const std::size_t tail = std::min(frames, std::size_t(tail_seconds * float(frequency)));
    double tail_sum = 0;
    for (std::size_t i = frames - tail; i < frames; ++i) tail_sum += squares[i];
    level.last = tail > 0 ? float(std::sqrt(tail_sum / double(tail))) : 0.0f;
    const std::size_t window = std::max<std::size_t>(1, std::size_t(loudness_window_seconds * float(frequency)));
    double total = 0, best = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // `total` is the sum over the last `window` squares: the new one enters and the one that
        // fell out leaves, so one pass is enough. With a window of 2 and squares 0.01, 0.04, 0.09,
        // 0 it goes 0.01, 0.05, 0.13, 0.09, and `best` ends at 0.13.
        total += squares[i];
        if (i >= window) total -= squares[i - window];
        best = std::max(best, total);
    }
    // A sound shorter than the window is averaged over its own length, so the missing time does
    // not make it seem quieter. With no frames the divisor is 1 and the loudness 0.
    level.loudness = float(std::sqrt(best / double(std::min(window, std::max<std::size_t>(frames, 1)))));
    return true;
}

}  // namespace

bool measure_sound(const String& path, Sound_Level& level) {
    Load_Mixer mixer;
    return mixer.ready && measure_with(mixer, path, level);
}

std::vector<std::optional<Sound_Level>> measure_sounds(const std::vector<String>& paths) {
    // One mixer for them all: opening the device is most of the cost of a short sound.
    Load_Mixer mixer;
    // Gets one entry for each path, in the same order, so a caller can match them by index.
    std::vector<std::optional<Sound_Level>> levels;
    for (const String& path : paths) {
        Sound_Level level;
        if (mixer.ready && measure_with(mixer, path, level))
            levels.push_back(level);
        else
            levels.push_back(std::nullopt);
    }
    return levels;
}

}  // namespace Varno
