// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks run on the headless engine, in a scratch folder, like the
// simulation mode of the game.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_rooms.h"
#include "engine/core/file_ops.h"
#include "engine/core/headless.h"

int main(int argc, char** argv) {
    Varno::Headless::enable();
    // Nothing of the player's is read or written, whatever XDG_* say.
    const Varno::File_Ops::Player_Folders_Off player_folders_off;
    Bench::enter_scratch_folder();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(Bench::scratch_folder(), ignored);
    return 0;
}
