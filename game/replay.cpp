// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/replay.h"

#include "game/command_line_table.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "SDL.h"
#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/process.h"
#include "engine/core/warnings.h"
#include "game/controls.h"
#include "game/input_script.h"
#include "game/play_state.h"
#include "game/simulate.h"
#include "game/stations.h"
#include "game/title_screen.h"
#include "presentation/sound_effects.h"
#include "world/room.h"

using namespace Varno;

namespace {

constexpr const char* usage =
    "usage: pelmora --replay FILE [--pack DIR|ID] [--speed N] [--steps N] [--window WxH] [--trace FILE|-] "
    "[--screenshots DIR] "
    "[--stay]\n";
constexpr int max_speed = 100;
// Game seconds, not wall seconds: a faster replay shortens them too.
constexpr double title_seconds = 2;   // the title before Play is clicked
constexpr double ending_seconds = 4;  // the ending screen before Enter
constexpr double thanks_seconds = 6;  // the title's thanks (its fade takes five) before the exit
constexpr double frame_seconds = 1.0 / 60;
// After a script's last event, the game runs on this long before the replay
// gives up on its ending.
constexpr long steps_after_script = 600;

}  // namespace

std::optional<Replay_Options> parse_replay_options(int argc, char** argv, String& error) {
    // Which options there are is the mode's table (command_line_table.cpp);
    // what each value may be is checked here.
    const std::optional<Varno::Parsed_Options> parsed =
        Varno::parse_mode_options(game_mode_options("--replay"), argc, argv, error);
    if (!parsed) return std::nullopt;
    Replay_Options o;
    if (parsed->has("--speed")) {
        const String v = parsed->value("--speed");
        long speed = 0;
        if (!parse_step_count(v, speed) || speed > max_speed) {
            error = "--speed needs a whole number from 1 to " + std::to_string(max_speed) + ", not '" + v + "'";
            return std::nullopt;
        }
        o.speed = int(speed);
    }
    if (parsed->has("--steps")) {
        const String v = parsed->value("--steps");
        if (!parse_step_count(v, o.steps)) {
            error = "--steps needs a whole number from 1 up, not '" + v + "'";
            return std::nullopt;
        }
    }
    if (parsed->has("--window")) {
        const String v = parsed->value("--window");
        if (!parse_window_size(v, o.window)) {
            error = "--window needs WIDTHxHEIGHT, not '" + v + "'";
            return std::nullopt;
        }
    }
    o.trace_file = parsed->value("--trace", o.trace_file);
    if (parsed->has("--screenshots")) {
        const String v = parsed->value("--screenshots");
        if (v.empty() || !File_Ops::directory_exists(v)) {
            error = "--screenshots needs an existing folder, not '" + v + "'";
            return std::nullopt;
        }
        o.screenshots = v;
    }
    o.stay = parsed->has("--stay");
    if (!parsed->positionals.empty()) o.file = parsed->positionals[0];
    if (o.file.empty()) {
        error = "FILE, the input script to play, is required";
        return std::nullopt;
    }
    if (const String problem = check_input_script_file(o.file); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return o;
}

namespace {

// Keeps the game's clock ahead of the wall by no more than the speed allows,
// and says which frames to draw: at most one a display frame of wall time.
class Wall_Pacer {
public:
    explicit Wall_Pacer(int speed_) : speed(speed_) {}
    void set_speed(int s) {
        start = Clock::now();
        game_seconds = 0;
        speed = s;
    }
    // Game time moves on by `seconds`; true when this frame is to be drawn.
    bool advance(double seconds) {
        game_seconds += seconds;
        const Clock::time_point due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(game_seconds / speed));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        const Clock::time_point now = Clock::now();
        if (drawn && now - *drawn < std::chrono::duration<double>(frame_seconds)) return false;
        drawn = now;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    int speed;
    Clock::time_point start = Clock::now();
    double game_seconds = 0;
    std::optional<Clock::time_point> drawn;
};

bool ended_by_watcher() { return get_Game().is_quitting() || Process::stop_requested(); }

// Frames of the screens around the game (title, ending) for `seconds` of
// game time, or until the window is closed.
void show_for(double seconds, Wall_Pacer& pacer) {
    for (double t = 0; t < seconds && !ended_by_watcher(); t += frame_seconds) {
        Headless::advance_clock(float(frame_seconds));
        get_Game().run_frame(pacer.advance(frame_seconds));
    }
}

// One frame, for an event just injected to arrive in.
void show_frame(Wall_Pacer& pacer) { show_for(frame_seconds / 2, pacer); }

SDL_Event mouse_event(Uint32 type, const Point2i& at) {
    SDL_Event e{};
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.x = Uint16(at.x);
        e.motion.y = Uint16(at.y);
    } else {
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = Uint16(at.x);
        e.button.y = Uint16(at.y);
    }
    return e;
}

SDL_Event key_event(Uint32 type, Varno::Key key) {
    SDL_Event e{};
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

// What a player does on the title: the pointer onto Play, and a click. The
// game starts in the frame of the release, which is the last frame run here:
// its first logic step is the script's.
void click_play(Wall_Pacer& pacer) {
    const auto title = std::dynamic_pointer_cast<Title_Screen>(get_Game().top());
    if (!title) return;
    const Point2i spot = title->play_button_spot();
    Headless::inject_event(mouse_event(SDL_MOUSEMOTION, spot));
    show_for(frame_seconds * 6, pacer);
    Headless::inject_event(mouse_event(SDL_MOUSEBUTTONDOWN, spot));
    show_for(frame_seconds * 6, pacer);
    Headless::inject_event(mouse_event(SDL_MOUSEBUTTONUP, spot));
    show_frame(pacer);
}

// Enter on the ending screen's button.
void close_ending(Wall_Pacer& pacer) {
    Headless::inject_event(key_event(SDL_KEYDOWN, SDLK_RETURN));
    show_for(frame_seconds * 6, pacer);
    Headless::inject_event(key_event(SDL_KEYUP, SDLK_RETURN));
    show_frame(pacer);
}

}  // namespace

long replay_last_step(const std::vector<Script_Event>& script, long steps) {
    if (steps > 0) return steps;
    // Script steps are bounded when read, so this never overflows.
    const long last = script.empty() ? 0 : std::min(script.back().step, max_script_step);
    return last + steps_after_script;
}

int run_replay(int argc, char** argv) {
    const Station_Scope station_scope;
    String error;
    if (!use_pack_option(argc, argv, error)) {
        std::cerr << "pelmora --replay: " << printable(error) << "\n";
        return 2;
    }
    const auto options = parse_replay_options(argc, argv, error);
    if (!options) {
        std::cerr << "pelmora --replay: " << printable(error) << "\n" << usage;
        return 2;
    }
    std::vector<Script_Event> script;
    if (!load_input_script(options->file, "--replay", script)) return 2;

    std::ofstream trace_file;
    bool trace_opened = true;
    std::ostream* const trace = open_trace(options->trace_file, trace_file, "--replay", trace_opened);
    if (!trace_opened) return 2;
    const long last_step = replay_last_step(script, options->steps);

    // A watcher: the player's settings, progress and edited rooms take no part.
    const File_Ops::Player_Folders_Off player_folders_off;
    use_replay_window_engine();
    get_Engine().screenshot_folder = options->screenshots;
    if (const int failed = start_game(options->window)) return failed;

    // The game the title starts is set up as a simulation sets up its own.
    std::shared_ptr<Play_State> game;
    set_stack_observer([&game](const Gamestate& state, bool pushed) {
        const auto play = std::dynamic_pointer_cast<Play_State>(state);
        if (!pushed || !play || game) return;
        game = play;
        // The game's sounds from here on: its first room's music starts as
        // it is pushed, before step 0, and belongs in step 0's trace line.
        clear_played_sounds();
        seed_game_random(simulate_random_seed);
        std::srand(simulate_random_seed);
        play->use_controls(default_controls());
        play->keep_no_progress();
        play->watch_only();
    });

    Wall_Pacer pacer(options->speed);
    show_for(title_seconds, pacer);
    if (!ended_by_watcher()) click_play(pacer);
    if (!ended_by_watcher() && !game) {
        set_stack_observer(nullptr);
        stop_game();
        std::cerr << "pelmora --replay: the title did not start a game\n";
        return 1;
    }

    Script_Event_Builder builder;
    std::size_t next_event = 0;
    bool trace_failed = false;
    long step = 0;
    for (; game && step < last_step && !ended_by_watcher(); ++step) {
        deliver_script_events(script, next_event, step, builder);
        if (step > 0) clear_played_sounds();
        run_logic_step(*game, pacer.advance(logic_step_seconds));
        if (trace && !trace_failed) {
            std::vector<String> sounds;
            for (const auto& played : played_sounds()) sounds.push_back(played.name);
            *trace << trace_line(step, *game, sounds, false) << "\n";
            trace_failed = !*trace;
        }
        if (game->has_ended()) {
            ++step;
            break;
        }
    }

    const bool ended = game && game->has_ended();
    if (game) {
        const auto& room = game->get_room();
        std::cout << "pelmora --replay: " << (ended ? "the game ended" : "the game did not end") << " after " << step
                  << " steps in " << (room ? room->get_name() : String("no room")) << " with "
                  << game->get_collected().size() << " disks" << std::endl;
    }
    if (ended) {
        show_for(ending_seconds, pacer);
        if (!ended_by_watcher()) close_ending(pacer);
    } else if (game && get_Game().top() == game) {
        // Back to the title, as the pause menu's "Title screen" goes.
        get_Game().pop_state();
    }
    game.reset();
    if (options->stay) {
        pacer.set_speed(1);
        while (!ended_by_watcher()) show_for(1, pacer);
    } else {
        show_for(thanks_seconds, pacer);
    }

    set_stack_observer(nullptr);
    stop_game();
    if (trace_file.is_open()) {
        trace_file.close();
        trace_failed = trace_failed || !trace_file;
    }
    if (trace_failed) {
        std::cerr << "pelmora --replay: writing the trace failed\n";
        return 1;
    }
    return Process::exit_code(0);
}
