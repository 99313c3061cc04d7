// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a room step costs when most of the room stands still: a large room of
// crawlers pacing their ledges, alone and among 100,000 fixed things (spikes,
// ladders, boxes, barrels, signs, gates). The step should grow with what
// moves, not with what is there.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/bench_rooms.h"
#include "world/entity_factory.h"
#include "world/logic_step.h"
#include "world/room.h"

namespace {

constexpr int side = 1000;
constexpr int crawlers = 500;

std::shared_ptr<Room> crawler_room(Bench::Services& services, int still_things) {
    std::ofstream("rooms/crawlers.xml", std::ios::binary) << Bench::crawler_room_text(side, side, crawlers);
    auto room = std::make_shared<Room>(&services, "crawlers.xml", "in");
    room->enter(nullptr);
    Bench::add_still_things(*room, still_things);
    for (int i = 0; i < 30; ++i) room->step(logic_step_seconds);
    return room;
}

void room_step_among_still(benchmark::State& state) {
    Bench::Services services;
    const auto room = crawler_room(services, static_cast<int>(state.range(0)));
    for (auto _ : state) room->step(logic_step_seconds);
    state.counters["entities"] = static_cast<double>(room->get_entities().size());
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_room_step/crawlers_500_among_still", room_step_among_still)
        ->Arg(0)
        ->Arg(100000)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
