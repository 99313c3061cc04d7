// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/screenshot.h"

#include "game/command_line_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/platform/process.h"
#include "engine/core/resources.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "engine/core/warnings.h"
#include "game/play_state.h"
#include "game/simulate.h"
#include "game/stations.h"
#include "presentation/sound_effects.h"
#include "world/room.h"

using Varno::String;

namespace {

// The room is entered when play starts; a few more frames only if it was late.
constexpr int max_frames = 5;

const char* const usage = "usage: pelmora --screenshot ROOM FILE.png [--pack DIR|ID] [--door NAME] [--window WxH]\n";

// Returns the exit code so that callers can return it directly: 2 for a bad command line, against
// 1 for a failure later on.
int bad_command_line(const String& why) {
    std::cerr << "pelmora --screenshot: " << Varno::printable(why) << "\n" << usage;
    return 2;
}

}  // namespace

std::optional<Screenshot_Options> parse_screenshot_options(int argc, char** argv, String& error) {
    // Which options there are is the mode's table (command_line_table.cpp).
    const std::optional<Varno::Parsed_Options> parsed =
        Varno::parse_mode_options(game_mode_options("--screenshot"), argc, argv, error);
    if (!parsed) return std::nullopt;
    Screenshot_Options o;
    // Missing positionals leave their fields empty, which the check further down turns into one
    // error for both.
    if (parsed->positionals.size() > 0) o.room = parsed->positionals[0];
    if (parsed->positionals.size() > 1) o.file = parsed->positionals[1];
    o.door = parsed->value("--door");
    if (parsed->has("--window")) {
        const String value = parsed->value("--window");
        if (!parse_window_size(value, o.window)) {
            error = "--window needs WIDTHxHEIGHT, not '" + value + "'";
            return std::nullopt;
        }
    }
    if (o.room.empty() || o.file.empty()) {
        error = "a room and a file are needed";
        return std::nullopt;
    }
    // The name is checked before check_room_and_door is given it, so keep this order.
    if (!is_safe_room_name(o.room)) {
        error = "ROOM must name a file in rooms/, not '" + o.room + "'";
        return std::nullopt;
    }
    // The last argument says whether a door was named. Without --door only an empty name and false
    // are passed.
    if (const String problem = check_room_and_door(o.room, o.door, !o.door.empty()); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return o;
}

int run_screenshot(int argc, char** argv) {
    const Station_Scope station_scope;
    String why;
    // Comes before the options are parsed, because parsing already checks that the room and door
    // exist, and that has to be in the chosen pack.
    if (!use_pack_option(argc, argv, why)) return bad_command_line(why);
    // A picture is no game: the player's folders take no part.
    const Varno::File_Ops::Player_Folders_Off player_folders_off;
    const std::optional<Screenshot_Options> options = parse_screenshot_options(argc, argv, why);
    if (!options) return bad_command_line(why);
    const String& room = options->room;
    const String& file = options->file;
    const String& door = options->door;
    const Varno::Point2i window = options->window;

    Varno::use_offscreen_engine(window);
    String error;
    if (!Varno::get_Engine().video_backend().start(error)) {
        std::cerr << "pelmora --screenshot: " << error << "\n";
        return 1;
    }
    // Starts as a failure, so each failing branch only has to print its reason. The one place that
    // sets 0 is after the file is written.
    int result = 1;
    if (!Varno::get_Window().set_video_mode(window.x, window.y, false)) {
        std::cerr << "pelmora --screenshot: cannot make an off-screen picture of " << window.x << "x" << window.y
                  << "\n";
    } else {
        // Play starts from the title screen, which leaves its colour behind
        // the room.
        Varno::get_Video().set_clear_color(Varno::get_Colors()["title_bg"]);
        // Fixed seeds for both generators make repeated pictures of a room draw the same random
        // numbers. They are set before the play state is made, so whatever it draws while being
        // built is covered too.
        seed_game_random(simulate_random_seed);
        std::srand(simulate_random_seed);
        auto state = std::make_shared<Play_State>();
        // A picture is no game: the player's saved one stays as it was.
        state->keep_no_progress();
        // Set before the push, so the state already knows its room and door when the first frame
        // runs.
        state->set_next_room(room, door);
        Varno::get_Game().push_state(state);
        // One whole frame, as the first one after entering.
        int frames = 0;
        // Runs at least one frame and stops as soon as the current room has the wanted name:
        // entered in the first frame, that is one frame; never entered, it is max_frames. The room
        // may still be null here, so it is tested before its name is read.
        do {
            Varno::get_Game().run_frame();
        } while (++frames < max_frames && !(state->get_room() && state->get_room()->get_name() == room));
        // The result stays 1 on this path and is handed to Process::exit_code at the end.
        if (Varno::Process::stop_requested()) {
            // Stopped before the picture was begun: no file is made.
        } else if (!state->get_room()) {
            std::cerr << "pelmora --screenshot: the room " << room << " was not entered\n";
        } else if (errno = 0; !Varno::save_screenshot(file)) {
            // Copied at once, since the printing below may change errno. It was cleared just
            // before the save because successful calls need not reset it, and an old value would
            // print a false reason. If it is still 0, no reason is added.
            const int error = errno;
            std::cerr << "pelmora --screenshot: cannot write " << file;
            // ELOOP can also come from links among the parent folders, so the file itself is
            // checked before it is named as the link.
            if (error == ELOOP && Varno::File_Ops::is_symbolic_link(file))
                std::cerr << ": it is a symbolic link, which is not written through";
            else if (error)
                std::cerr << ": " << std::strerror(error);
            std::cerr << "\n";
        } else {
            result = 0;
        }
        // The game's hold on the state goes here and the local pointer's at the end of this block,
        // both before the engine is shut down.
        Varno::get_Game().clear_states();
    }
    // Also reached when the video mode could not be set. The engine goes first, while its video
    // backend is still running.
    Varno::get_Engine().shut_down();
    Varno::get_Engine().video_backend().stop();
    return Varno::Process::exit_code(result);
}
