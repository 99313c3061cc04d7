// The benchmarks run on the headless engine, in a scratch folder, like the
// simulation mode of the game.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_rooms.h"
#include "engine/headless.h"

int main(int argc, char** argv) {
    Varno::Headless::enable();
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
