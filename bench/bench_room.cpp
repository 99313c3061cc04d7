// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room world: the room step of the station's densest room and of
// generated stress rooms, loading rooms, the movement resolution and the
// cell-index query it uses, and writing a room file.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/bench_rooms.h"
#include "engine/core/headless.h"
#include "engine/audio/sound.h"
#include "presentation/sound_effects.h"
#include "world/logic_step.h"
#include "world/room.h"
#include "world/room_file.h"

namespace {

constexpr int busy_entities = 200;
// The headless sound and console records grow with every rocket; they are
// emptied now and then, outside the measured time.
constexpr int steps_between_clears = 50;

void clear_records() {
    Varno::clear_played_sounds();
    Varno::Headless::clear_console();
}

// One room step (0.03 s) of the station room with the most entities, the
// player standing at its entry door.
void room_step_station(benchmark::State& state) {
    Bench::Services services;
    auto room = std::make_shared<Room>(&services, Bench::station_densest() + ".xml", "");
    room->enter(nullptr);
    for (int i = 0; i < 100; ++i) room->step(logic_step_seconds);
    long steps = 0;
    for (auto _ : state) {
        room->step(logic_step_seconds);
        if (++steps % steps_between_clears == 0) {
            state.PauseTiming();
            clear_records();
            state.ResumeTiming();
        }
    }
    state.counters["entities"] = static_cast<double>(room->get_entities().size());
    state.SetLabel(Bench::station_densest());
}

// One room step of a generated room with 1,000 entities and 2,000 sparks in
// the air per unit of the argument, on a grid that grows with it (100 x 50
// cells a unit), so every unit is the same crowd: the step should grow in
// proportion. The sparks are topped up now and then, outside the timing.
void room_step_stress(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int sparks = 2000 * n;
    std::ofstream("rooms/stress.xml", std::ios::binary) << Bench::generated_room_text(100 * n, 50, 1000 * n);
    Bench::Services services;
    seed_game_random(7);
    auto room = std::make_shared<Room>(&services, "stress.xml", "in");
    room->enter(nullptr);
    Bench::top_up_sparks(*room, sparks);
    for (int i = 0; i < 30; ++i) room->step(logic_step_seconds);
    long steps = 0;
    double entity_total = 0;
    for (auto _ : state) {
        room->step(logic_step_seconds);
        entity_total += static_cast<double>(room->get_entities().size());
        if (++steps % 10 == 0) {
            state.PauseTiming();
            clear_records();
            Bench::top_up_sparks(*room, sparks);
            state.ResumeTiming();
        }
    }
    state.counters["entities"] = entity_total / static_cast<double>(steps ? steps : 1);
}

// Reading a room file from the scratch rooms folder and entering it: the
// parse, the grid, the factory, the properties, the view, the player.
void load_and_enter(benchmark::State& state, const Varno::String& file_name) {
    Bench::Services services;
    double extra = 0;
    for (auto _ : state) {
        auto room = std::make_shared<Room>(&services, file_name, "in");
        room->enter(nullptr);
        benchmark::DoNotOptimize(room.get());
    }
    // What a loaded room holds beyond an empty one of one cell (outside the
    // timed loop, so untimed).
    std::ofstream("rooms/empty.xml", std::ios::binary) << Bench::generated_room_text(1, 1, 0);
    const double before = Bench::heap_in_use();
    {
        auto empty = std::make_shared<Room>(&services, "empty.xml", "in");
        empty->enter(nullptr);
        const double with_empty = Bench::heap_in_use();
        auto room = std::make_shared<Room>(&services, file_name, "in");
        room->enter(nullptr);
        room->rebuild_cell_index();
        extra = Bench::heap_in_use() - with_empty;
        state.counters["cells"] = static_cast<double>(room->get_size().x) * room->get_size().y;
        state.counters["entities"] = static_cast<double>(room->get_entities().size());
    }
    benchmark::DoNotOptimize(before);
    state.counters["bytes"] = benchmark::Counter(extra, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

void room_load_station(benchmark::State& state) {
    load_and_enter(state, Bench::station_largest() + ".xml");
    state.SetLabel(Bench::station_largest());
}

void room_load_generated(benchmark::State& state, int side) {
    const Varno::String file = "generated_" + std::to_string(side) + ".xml";
    std::ofstream("rooms/" + file, std::ios::binary) << Bench::generated_room_text(side, side, 5000);
    load_and_enter(state, file);
}

// The largest file a room may be (32 MB): a million cells and the most
// entities a room may hold, each with a long note. Reading it, building the
// room and entering it should take a few seconds at most.
void room_load_largest_file(benchmark::State& state) {
    Varno::String text = Bench::generated_room_text(1000, 1000, 1);
    const Varno::String tail = "    </entities>\n</room>\n";
    text.resize(text.size() - tail.size());
    const Varno::String note(170, 'n');
    for (long i = 0; i < max_room_entities - 1 && text.size() < (std::size_t(32) << 20) - 400; ++i)
        text += "        <entity><name>box</name><x>" + std::to_string(2 + i % 990) + "</x><y>" +
                std::to_string(5 + (i / 990) % 990) + "</y><flags><flag><key>note</key><value>" + note +
                "</value></flag></flags></entity>\n";
    text += tail;
    std::ofstream("rooms/largest.xml", std::ios::binary) << text;
    load_and_enter(state, "largest.xml");
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

// One entity with 200,000 keys: reading them must not be quadratic.
void room_load_many_keys(benchmark::State& state) {
    Varno::String flags;
    for (int i = 0; i < 200000; ++i) flags += "<flag><key>k" + std::to_string(i) + "</key><value>v</value></flag>";
    Varno::String text = Bench::generated_room_text(10, 10, 1);
    const Varno::String tail = "    </entities>\n</room>\n";
    text.resize(text.size() - tail.size());
    text += "<entity><name>box</name><x>2</x><y>2</y><flags>" + flags + "</flags></entity>\n" + tail;
    std::ofstream("rooms/keys.xml", std::ios::binary) << text;
    load_and_enter(state, "keys.xml");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_room_step/station_densest", room_step_station);
    benchmark::RegisterBenchmark("BM_room_step/stress", room_step_stress)
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(8)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_room_load/station_largest", room_load_station)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_room_load/generated_200x200", [](benchmark::State& s) {
        room_load_generated(s, 200);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_room_load/generated_1000x1000", [](benchmark::State& s) {
        room_load_generated(s, 1000);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_room_load/largest_file_32mb", room_load_largest_file)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_room_load/one_entity_200000_keys", room_load_many_keys)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}();

// The movement resolution of one entity against the grid and a candidate
// list from the cell index: arg 0 a free diagonal move, 1 a fall onto the
// floor, 2 a move into a pillar of solid boxes (every phase clamps).
void BM_Move_Entity(benchmark::State& state) {
    Bench::Services services;
    auto room = Bench::make_busy_room(services, busy_entities, 0);
    room->rebuild_cell_index();
    std::shared_ptr<Entity_Base> mover = room->get_player();
    Varno::Point2f from, to;
    switch (state.range(0)) {
    case 0:
        from = {10.2f, 5.3f};
        to = {10.5f, 5.6f};
        break;
    case 1:
        from = {20.1f, 12.8f};
        to = {20.1f, 13.1f};
        break;
    default: {
        // Beside the first solid entity of the room, moving into it.
        for (const auto& e : room->get_entities())
            if (e && e->is_solid() && e->get_type_name() == "box") {
                from = e->get_position() - Varno::Vector2f(mover->get_size().x + 0.05f, 0.2f);
                to = from + Varno::Vector2f(0.3f, 0.1f);
                break;
            }
    }
    }
    for (auto _ : state) {
        mover->set_previous_position(from);
        mover->set_position(to);
        const Entity_Refs near = room->entities_near(mover->get_position(), mover->get_size());
        room->move_entity(mover, near);
        benchmark::DoNotOptimize(mover->get_position());
    }
}
BENCHMARK(BM_Move_Entity)->Arg(0)->Arg(1)->Arg(2);

// The cell-index query for a box of the given size (arg: cells a side) at
// a spot where entities crowd, in the busy room's index.
void BM_Entities_Near(benchmark::State& state) {
    Bench::Services services;
    auto room = Bench::make_busy_room(services, busy_entities, 0);
    room->rebuild_cell_index();
    const float side = static_cast<float>(state.range(0));
    std::size_t found = 0;
    for (auto _ : state) {
        const Entity_Refs near = room->entities_near(Varno::Point2f(8.5f, 2.5f), Varno::Vector2f(side, side));
        found = near.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Entities_Near)->Arg(1)->Arg(2)->Arg(4);

// Writing a 40 x 16 room with 100 entities through the safe save (temporary
// file, sync, rename) into the scratch rooms folder, on tmpfs where there is one.
void BM_Room_Write(benchmark::State& state) {
    Bench::Services services;
    auto room = Room::from_text(&services, "busy.xml", Bench::busy_room_text(100), "in");
    for (auto _ : state) benchmark::DoNotOptimize(room->save());
}
BENCHMARK(BM_Room_Write);

}  // namespace
