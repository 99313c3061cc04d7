// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target for the command lines: the bytes, split at zero bytes, are the
// arguments after the program's name, given to the answer every start-up
// makes and to the option readers of every mode. Whatever they accept must
// be within the modes' limits; nothing may run, and no window opens.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/command_line.h"
#include "engine/core/file_ops.h"
#include "engine/core/headless.h"
#include "game/bootstrap.h"
#include "game/replay.h"
#include "game/screenshot.h"
#include "game/simulate.h"

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "command lines: %s\n", what);
    std::abort();
}

bool window_fits(const Varno::Point2i& w) { return w.x >= 1 && w.y >= 1 && w.x <= 16384 && w.y <= 16384; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Varno::Headless::enable();
    Bootstrap::start_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    std::vector<Varno::String> words;
    for (std::size_t start = 0; start <= text.size() && words.size() < 64;) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The first word picks a mode, so every reader sees every kind of line.
    static const char* const modes[] = {"--simulate", "--replay", "--screenshot", nullptr};
    const char* mode = modes[size % 4];
    std::vector<char*> argv;
    Varno::String program = "pelmora";
    argv.push_back(program.data());
    Varno::String flag = mode ? mode : "";
    if (mode) argv.push_back(flag.data());
    for (Varno::String& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(argv.size() - 1);

    // Nothing of the player's is looked at, as in the modes themselves.
    const Varno::File_Ops::Player_Folders_Off player_folders_off;
    Varno::String error;
    if (!mode) {
        // --help and --version answer; a mode's flag or nothing is left to run.
        if (const std::optional<int> answered = Varno::answer_command_line(argc, argv.data(), "fuzz"))
            if (*answered != 0 && *answered != 2) finding("an answer that is neither 0 nor 2");
    } else if (flag == "--simulate") {
        if (const auto o = parse_simulate_options(argc, argv.data(), error)) {
            if (o->steps < 1 || !window_fits(o->window)) finding("simulate options out of their limits");
        } else if (error.empty()) {
            finding("simulate refused without a reason");
        }
    } else if (flag == "--replay") {
        if (const auto o = parse_replay_options(argc, argv.data(), error)) {
            if (o->speed < 1 || o->speed > 100 || o->steps == 0 || o->steps < -1 || !window_fits(o->window) ||
                o->file.empty())
                finding("replay options out of their limits");
        } else if (error.empty()) {
            finding("replay refused without a reason");
        }
    } else {
        if (const auto o = parse_screenshot_options(argc, argv.data(), error)) {
            if (o->room.empty() || o->file.empty() || !window_fits(o->window))
                finding("screenshot options out of their limits");
        } else if (error.empty()) {
            finding("screenshot refused without a reason");
        }
    }
    return 0;
}
