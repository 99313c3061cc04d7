// The per-frame work outside the room step: the star field, and a whole
// headless frame of the play state (input, logic, camera, drawing recorded
// by the headless video).
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/bench_rooms.h"
#include "engine/game.h"
#include "engine/headless.h"
#include "engine/sound.h"
#include "engine/window.h"
#include "game/play_state.h"
#include "presentation/star_field.h"

namespace {

constexpr int cell_pixels = 64;
const Varno::Point2i view_pixels{21 * cell_pixels, 12 * cell_pixels};

// One star-field step with the camera drifting right, at the play state's
// 1366 x 768 scale.
void BM_Star_Field_Step(benchmark::State& state) {
    Star_Field field;
    std::pair<Varno::Point2f, Varno::Point2f> camera{{0, 0}, {21, 12}};
    field.reset(camera);
    for (auto _ : state) {
        camera.first.x += 0.05f;
        camera.second.x += 0.05f;
        field.step(view_pixels, cell_pixels, camera, 1.0f);
    }
    benchmark::DoNotOptimize(field.get_stars().data());
}
BENCHMARK(BM_Star_Field_Step);

// One frame of the play state in the busy room: the clock moved on 0.03 s
// (so one logic step), then logic, camera and the recorded drawing.
void BM_Play_State_Frame(benchmark::State& state) {
    std::ofstream("rooms/busy.xml", std::ios::binary) << Bench::busy_room_text(200);
    Varno::Headless::reset();
    Varno::Window::g_screen_size = Varno::Point2i(1366, 768);
    auto play = std::make_shared<Play_State>();
    play->set_next_room("busy", "in");
    Varno::get_Game().push_state(play);
    for (int i = 0; i < 100; ++i) {
        Varno::Headless::advance_clock(logic_step_seconds);
        Varno::Headless::run_frame();
    }
    std::size_t draws = 0;
    for (auto _ : state) {
        Varno::Headless::advance_clock(logic_step_seconds);
        Varno::Headless::run_frame();
        draws = Varno::Headless::draws().size();
        state.PauseTiming();
        Varno::clear_played_sounds();
        Varno::Headless::clear_console();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(draws);
    Varno::Headless::reset();
}
BENCHMARK(BM_Play_State_Frame);

}  // namespace
