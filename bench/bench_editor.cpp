// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room editor on a large room: what its undo history costs.
#include <benchmark/benchmark.h>

#include "bench/bench_rooms.h"
#include "game/editor.h"
#include "world/room.h"

namespace {

constexpr int resize_side = 1000;
constexpr int resize_steps = 200;

// 200 shrinks by one column of a 1000 x 1000 room, then every one undone.
// The history keeps what each shrink cut away, a column of cells, so the
// heap grows by a few megabytes ("bytes"), well under the 64 MB allowed;
// "bytes_undone" is what stays once all are undone and the redo list holds
// them instead.
void BM_Editor_Resize_Undo(benchmark::State& state) {
    Bench::Services services;
    double grown = 0, undone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto room =
            Room::from_text(&services, "resize.xml", Bench::generated_room_text(resize_side, resize_side, 1000), "in");
        room->enter(nullptr);
        Room_Editor editor(nullptr);
        editor.set_room(room);
        const double before = Bench::heap_in_use();
        state.ResumeTiming();
        for (int i = 0; i < resize_steps; ++i) editor.resize(0, 0, -1, 0);
        state.PauseTiming();
        // Against the same grid before and after: what the history holds.
        grown = Bench::heap_in_use() - before;
        state.ResumeTiming();
        SDL_KeyboardEvent undo{};
        undo.type = SDL_KEYDOWN;
        undo.keysym.sym = SDLK_z;
        undo.keysym.mod = KMOD_LCTRL;
        for (int i = 0; i < resize_steps; ++i) editor.on_key(undo);
        state.PauseTiming();
        undone = Bench::heap_in_use() - before;
        benchmark::DoNotOptimize(room->get_size());
        state.ResumeTiming();
    }
    state.counters["bytes"] = benchmark::Counter(grown, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["bytes_undone"] =
        benchmark::Counter(undone, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_Editor_Resize_Undo)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
