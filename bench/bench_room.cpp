// The room world: one room step of a busy room, the movement resolution and
// the cell-index query it uses, and reading and writing a room file.
#include <benchmark/benchmark.h>

#include "bench/bench_rooms.h"
#include "engine/headless.h"
#include "engine/sound.h"
#include "world/logic_step.h"
#include "world/room.h"

namespace {

constexpr int busy_entities = 200;
constexpr int busy_sparks = 60;
// The headless sound and console records grow with every rocket; they are
// emptied now and then, outside the measured time.
constexpr int steps_between_clears = 50;

// One room step (0.03 s) of a 40 x 16 room with 200 placed entities (five
// cannons firing rockets, enemies pacing, gates, levers, scenery) and the
// player standing at the door. The rockets' explosions keep some 200
// sparks in the air: the "entities" counter is the mean list length.
void BM_Room_Step_Busy(benchmark::State& state) {
    Bench::Services services;
    auto room = Bench::make_busy_room(services, busy_entities, busy_sparks);
    // Let the cannons start and the room settle before measuring.
    for (int i = 0; i < 100; ++i) room->step(logic_step_seconds);
    long steps = 0;
    double entity_total = 0;
    for (auto _ : state) {
        room->step(logic_step_seconds);
        entity_total += static_cast<double>(room->get_entities().size());
        if (++steps % steps_between_clears == 0) {
            state.PauseTiming();
            Varno::clear_played_sounds();
            Varno::Headless::clear_console();
            state.ResumeTiming();
        }
    }
    state.counters["entities"] = entity_total / static_cast<double>(steps ? steps : 1);
}
BENCHMARK(BM_Room_Step_Busy);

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
    case 0: from = {10.2f, 5.3f}; to = {10.5f, 5.6f}; break;
    case 1: from = {20.1f, 12.8f}; to = {20.1f, 13.1f}; break;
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
        const Entity_List near = room->entities_near(mover->get_position(), mover->get_size());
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
        const Entity_List near = room->entities_near(Varno::Point2f(8.5f, 2.5f), Varno::Vector2f(side, side));
        found = near.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Entities_Near)->Arg(1)->Arg(2)->Arg(4);

// Reading a 40 x 16 room with 100 entities from text in memory: parsing,
// the grid, the factory, the properties, the room's view and message box.
void BM_Room_Read(benchmark::State& state) {
    Bench::Services services;
    const Varno::String text = Bench::busy_room_text(100);
    for (auto _ : state) {
        auto room = Room::from_text(&services, "busy.xml", text, "in");
        benchmark::DoNotOptimize(room.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Room_Read);

// Writing the same room through the safe save (temporary file, sync,
// rename) into the scratch rooms folder, which is on tmpfs where there is one.
void BM_Room_Write(benchmark::State& state) {
    Bench::Services services;
    auto room = Room::from_text(&services, "busy.xml", Bench::busy_room_text(100), "in");
    for (auto _ : state) benchmark::DoNotOptimize(room->save());
}
BENCHMARK(BM_Room_Write);

}  // namespace
