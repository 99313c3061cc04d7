// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record.h"
#include "engine/platform/joysticks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/core/warnings.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/core/command_line.h"
#include "game/command_line_table.h"
#include "game/controls.h"
#include "game/input_script.h"
#include "game/play_state.h"
#include "game/simulate.h"
#include "game/stations.h"
#include "presentation/sound_effects.h"

using namespace Varno;

namespace {

// The keys the player reads itself, besides the action mapping.
constexpr int walking_keys[] = {SDLK_a, SDLK_d, SDLK_w, SDLK_s};
// The pad's Start opens the pause menu, like Escape.
constexpr Uint8 pad_pause_button = 7;

bool is_walking_key(int key) {
    for (const int k : walking_keys)
        if (k == key) return true;
    return false;
}

bool is_key_event(const SDL_Event& e) { return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP; }

// Input that opens or closes the pause menu, which a replay does not use.
bool is_pause_input(const SDL_Event& e) {
    // The type is tested before the key or button is read, since SDL_Event is a union and only the
    // member matching its type is valid.
    if (is_key_event(e)) return e.key.keysym.sym == SDLK_ESCAPE;
    if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP)
        return e.jbutton.which == 0 && e.jbutton.button == pad_pause_button;
    return false;
}

}  // namespace

String record_file_problem(const String& name) {
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) {
        if (errno == ENOENT) return String();  // made when the window is open
        return std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO, which a recording does not wait on";
    // A device (/dev/null, a full disk's stand-in) takes lines as a file does.
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return "it is not a regular file";
    if (::access(name.c_str(), W_OK) != 0) return std::strerror(errno);
    return String();
}

namespace {

String size_text(const Point2i& size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

}  // namespace

Input_Recorder::Input_Recorder(std::ostream& out_, const String& file_name_) : out(out_), file_name(file_name_) {}

void Input_Recorder::write(const std::optional<String>& line) {
    if (!line) return;
    out << *line << "\n";
    out.flush();
    ++lines;
    // Said at once, so the player does not go on playing into a lost file.
    if (!out && !write_failure_told) {
        write_failure_told = true;
        write_error = errno;
        std::cerr << "pelmora --record: writing '" << file_name << "' failed: " << std::strerror(errno)
                  << "; the recording is incomplete\n";
    }
}

void Input_Recorder::on_stack_change(const Gamestate& state, bool pushed) {
    if (pushed) {
        if (recording || finished) return;
        const auto play = std::dynamic_pointer_cast<Play_State>(state);
        if (!play) return;
        game = play;
        recording = true;
        window_size = Window::g_screen_size;
        // Before the game's first step, as a simulation seeds before its push.
        seed_game_random(simulate_random_seed);
        out << "# window " << size_text(window_size) << "\n";
        // A station of one's own is replayed with --pack: the hint below says so.
        pack = current_station().shipped ? String() : current_station().dir;
        for (const int key : walking_keys) {
            if (!get_key_state(key)) continue;
            walking_keys_down.insert(key);
            write("0 key down " + name_for_key(key));
        }
        out.flush();
        return;
    }
    if (!recording || state != game.lock()) return;
    last_step = game.lock()->get_steps_run();
    recording = false;
    finished = true;
    out << "# the game ran " << last_step << " steps; replay with: pelmora --simulate --window "
        << size_text(window_size) << (pack.empty() ? String() : " --pack " + pack) << " --input " << file_name
        << " --steps " << last_step << "\n";
    out.flush();
}

void Input_Recorder::observe(const SDL_Event& event, const Gamestate& top) {
    if (!recording) return;
    const auto play = game.lock();
    if (!play) return;
    const long step = play->get_steps_run();

    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out << "# before step " << step << " the window became " << event.window.data1 << "x" << event.window.data2
            << "; a replay keeps " << size_text(window_size) << "\n";
        out.flush();
        return;
    }

    if (top == play) {
        if (is_pause_input(event)) return;
        if (is_key_event(event) && is_walking_key(event.key.keysym.sym)) {
            if (event.type == SDL_KEYDOWN)
                walking_keys_down.insert(event.key.keysym.sym);
            else
                walking_keys_down.erase(event.key.keysym.sym);
        }
        // The pad's family, so that a replay shows the prompts this game showed.
        const bool pad = event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYAXISMOTION;
        if (pad && int(get_Joysticks().active_kind()) != pad_kind_written) {
            pad_kind_written = int(get_Joysticks().active_kind());
            write(std::to_string(step) + " pad kind " + pad_kind_word(pad_kind_written));
        }
        write(format_script_line(step, event));
        return;
    }

    // Covered by the pause menu: only the walking keys, so that the keys held
    // when play goes on are the same in the replay.
    if (!is_key_event(event) || !is_walking_key(event.key.keysym.sym)) return;
    const int key = event.key.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    if (down == (walking_keys_down.count(key) != 0)) return;
    if (down)
        walking_keys_down.insert(key);
    else
        walking_keys_down.erase(key);
    write(format_script_line(step, event));
}

int run_record(int argc, char** argv) {
    String parse_error;
    const auto parsed = parse_mode_options(game_mode_options("--record"), argc, argv, parse_error);
    if (!parsed || parsed->positionals.size() != 1) {
        if (!parsed) std::cerr << "pelmora --record: " << parse_error << "\n";
        std::cerr << "usage: pelmora --record FILE [--pack DIR|ID]\n";
        return 2;
    }
    const String name = parsed->positionals[0];
    // A station's own route is recorded in that station.
    if (String error; !use_pack_option(argc, argv, error, true)) {
        std::cerr << "pelmora --record: " << printable(error) << "\n";
        return 2;
    }
    // Nothing is written (or truncated) before the window is open, and a
    // FIFO, a device or a folder is refused rather than waited on.
    if (const String problem = record_file_problem(name); !problem.empty()) {
        std::cerr << "pelmora --record: cannot write '" << name << "': " << problem << "\n";
        return 2;
    }
    // The player's own game: F12 saves where it does in play.
    Varno::get_Engine().screenshot_folder = Varno::File_Ops::screenshots_dir();
    if (const int failed = start_game()) return failed;
    std::ofstream file;
    errno = 0;
    if (const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644); fd >= 0) {
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode));
        ::close(fd);
        if (regular)
            file.open(name, std::ios::binary | std::ios::trunc);
        else
            errno = EINVAL;
    }
    if (!file) {
        const int error = errno;
        stop_game();
        std::cerr << "pelmora --record: cannot write '" << name << "'"
                  << (error == EINVAL ? String(": it is not a regular file")
                      : error         ? ": " + String(std::strerror(error))
                                      : String())
                  << "\n";
        return 2;
    }
    file << "# pelmora input recording of one game\n";
    // A replay reads the keys with the first bindings.
    if (!same_bindings(load_controls(), default_controls()))
        file << "# recorded with changed controls: a replay takes each key as the first bindings do\n";
    Input_Recorder recorder(file, name);
    set_stack_observer([&recorder](const Gamestate& state, bool pushed) { recorder.on_stack_change(state, pushed); });
    set_event_observer([&recorder](const SDL_Event& event) { recorder.observe(event, get_Game().top()); });
    const int result = run_started_game();
    set_event_observer(nullptr);
    set_stack_observer(nullptr);
    // The error of a write that failed: close() itself may succeed and
    // leave errno as it was, which then says nothing.
    errno = 0;
    file.flush();
    const int flush_error = errno;
    if (file) file.close();
    if (!file) {
        const int error =
            recorder.first_write_error() ? recorder.first_write_error() : (flush_error ? flush_error : errno);
        std::cerr << "pelmora --record: writing '" << name << "' failed"
                  << (error ? String(": ") + std::strerror(error) : String()) << "\n";
        return 1;
    }
    return result;
}
