// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The per-frame work outside the room step: the star field, a whole
// headless frame of the play state (input, logic, camera and the building of
// the draw calls, recorded by the headless video), and the whole station
// played through along its route.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/bench_rooms.h"
#include "engine/core/fixed_step.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/audio/sound.h"
#include "engine/platform/window.h"
#include "game/input_script.h"
#include "game/play_state.h"
#include "game/simulate.h"
#include "presentation/sound_effects.h"
#include "presentation/star_field.h"
#include "world/logic_step.h"

namespace {

constexpr int cell_pixels = 64;
const Varno::Point2i view_pixels{21 * cell_pixels, 12 * cell_pixels};

// One star-field step with the camera drifting right, at the play state's
// 1366 x 768 scale.
void BM_Star_Field_Step(benchmark::State& state) {
    Star_Field field;
    Varno::Rect2f camera{{0, 0}, {21, 12}};
    field.reset(camera);
    for (auto _ : state) {
        camera.upper_left().x += 0.05f;
        camera.lower_right().x += 0.05f;
        field.step(view_pixels, cell_pixels, camera, 1.0f);
    }
    benchmark::DoNotOptimize(field.get_stars().data());
}
BENCHMARK(BM_Star_Field_Step);

// One frame of the play state in a room: the clock moved on 0.03 s (so one
// logic step), then logic, camera and the recorded drawing, at 1366 x 768.
void play_frames(benchmark::State& state, const Varno::String& room, const Varno::String& door) {
    Varno::Headless::reset();
    Varno::Window::g_screen_size = Varno::Point2i(1366, 768);
    seed_game_random(7);
    auto play = std::make_shared<Play_State>();
    play->set_next_room(room, door);
    Varno::get_Game().push_state(play);
    Varno::run_steps(100, true);
    std::size_t draws = 0;
    for (auto _ : state) {
        Varno::run_one_step(true);
        draws = Varno::Headless::draws().size();
        state.PauseTiming();
        Varno::clear_played_sounds();
        Varno::Headless::clear_console();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(draws);
    Varno::Headless::reset();
}

// The route through the whole station, as a level designer's input script.
Varno::String station_route() {
    const std::filesystem::path source(PELMORA_SOURCE_DIR);
    std::ifstream file(source / "tests" / "routes" / "station.txt", std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Until routes have files of their own, the play-through script holds it
    // between its here-document markers.
    std::ifstream script(source / "tests" / "scripts" / "play_through.sh", std::ios::binary);
    std::ostringstream text;
    bool inside = false;
    for (std::string line; std::getline(script, line);) {
        if (!inside && line.find("<<'EOF'") != std::string::npos) {
            inside = true;
        } else if (inside && line == "EOF") {
            break;
        } else if (inside) {
            text << line << "\n";
        }
    }
    return text.str();
}

// The whole station played headless along its route, as --simulate plays
// it: one logic step a frame until the game ends, no frame drawn (nobody
// looks at them). "steps" is the number of
// logic steps, "x_real_time" how much faster than play that ran.
void BM_route_replay(benchmark::State& state) {
    const Script_Parse_Result parsed = parse_input_script(station_route());
    if (parsed.error_line != 0 || parsed.events.empty()) {
        state.SkipWithError("no station route");
        return;
    }
    constexpr long step_limit = 200000;
    long steps = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Varno::Headless::reset();
        Varno::Headless::set_drawing(false);
        Varno::Window::g_screen_size = Varno::Point2i(1366, 768);
        seed_game_random(simulate_random_seed);
        std::srand(simulate_random_seed);
        auto play = std::make_shared<Play_State>();
        play->set_next_room("room_start", "in");
        Varno::get_Game().push_state(play);
        Script_Event_Builder builder;
        std::size_t next = 0;
        long step = 0;
        for (; step < step_limit && !play->has_ended(); ++step) {
            for (; next < parsed.events.size() && parsed.events[next].step <= step; ++next) {
                const Script_Event& e = parsed.events[next];
                if (e.kind == Script_Event::Kind::key_down || e.kind == Script_Event::Kind::key_up)
                    Varno::Headless::set_key_held(e.code, e.kind == Script_Event::Kind::key_down);
                Varno::Headless::inject_event(builder.build(e));
            }
            Varno::clear_played_sounds();
            Varno::Headless::clear_console();
            Varno::run_one_step(true, [&] { return play->has_ended(); });
        }
        steps = step;
        Varno::get_Game().clear_states();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Varno::Headless::reset();
    state.counters["steps"] = static_cast<double>(steps);
    const double played = static_cast<double>(steps) * logic_step_seconds * static_cast<double>(state.iterations());
    state.counters["x_real_time"] = seconds > 0 ? played / seconds : 0;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_frame/station_densest", [](benchmark::State& s) {
        play_frames(s, Bench::station_densest(), "");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_frame/generated_200x200", [](benchmark::State& s) {
        std::ofstream("rooms/generated_200.xml", std::ios::binary) << Bench::generated_room_text(200, 200, 5000);
        play_frames(s, "generated_200", "in");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_route_replay", BM_route_replay)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
