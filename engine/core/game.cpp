// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/game.h"

#include "engine/core/i18n.h"
#include "engine/core/identity.h"

#include "engine/platform/joysticks.h"
#include "engine/core/settings.h"
#include "engine/audio/sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/command_line.h"
#include "engine/core/debug_log.h"
#include "engine/core/file_ops.h"
#include "engine/core/headless.h"
#include "engine/ui/notice.h"
#include "engine/platform/process.h"
#include "engine/core/self_test.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

namespace Varno {

Gamestate_Zero_Initializer* first_state_maker = nullptr;

Gamestate_Zero_Initializer::~Gamestate_Zero_Initializer() = default;

namespace {

std::function<void(const SDL_Event&)>& event_observer() { return get_Engine().event_observer; }

std::function<void(const Gamestate&, bool)>& stack_observer() { return get_Engine().stack_observer; }

void notify_stack(const Gamestate& state, bool pushed) {
    if (stack_observer()) stack_observer()(state, pushed);
}

// A fresh name in `folder`, claimed with O_EXCL and O_NOFOLLOW: a file or a
// link, dangling or not, already at a name is never written through or over.
// Empty when none could be had, with errno telling why.
String claim_screenshot_name(const String& folder) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const String prefix = folder == "." ? String() : folder + "/";
    for (int n = 0; n < 1000; ++n) {
        const String name = prefix + game_identity().folder + "-" + stamp + (n ? "-" + std::to_string(n) : "") + ".png";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) return String();
    }
    errno = EEXIST;
    return String();
}

// The device the player used last, for prompts that show its buttons.
void note_device(const SDL_Event& event) {
    Input_Device& last = get_Engine().last_device;
    // The screenshot key is no play: a picture of pad prompts stays one.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL: last = Input_Device(); break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYHATMOTION:
    case SDL_JOYAXISMOTION: {
        // A stick resting near its centre is no use of the pad.
        if (event.type == SDL_JOYAXISMOTION && std::abs(int(event.jaxis.value)) < 16384) break;
        const Joysticks& pads = get_Joysticks();
        last.pad = true;
        last.pad_kind = pads.active_kind();
        last.name = pads.active_name();
        break;
    }
    default: break;
    }
}

// Typing is on while the top state has a text field.
void follow_text_input(Gamestate_Base& state) {
    Engine& engine = get_Engine();
    const bool wanted = state.wants_text();
    if (wanted == engine.text_input) return;
    engine.text_input = wanted;
    engine.input_backend().set_text_input(wanted);
}

}  // namespace

void set_event_observer(std::function<void(const SDL_Event&)> observer) { event_observer() = std::move(observer); }

void set_stack_observer(std::function<void(const Gamestate&, bool)> observer) {
    stack_observer() = std::move(observer);
}

Game& get_Game() { return get_Engine().game; }

void Game::push_state(const Gamestate& state) {
    if (!state) return;
    // Held here so that a state popping itself from on_push stays alive.
    const Gamestate old_top = top();
    notify_stack(state, true);
    Debug_Log::note("push " + Debug_Log::state_name(*state));
    if (old_top) old_top->on_cover();
    stack.push_back(state);
    state->on_push();
}

void Game::pop_state() {
    if (stack.empty()) return;
    const Gamestate leaving = stack.back();
    stack.pop_back();
    retired.push_back(leaving);
    leaving->on_pop();
    notify_stack(leaving, false);
    Debug_Log::note("pop " + Debug_Log::state_name(*leaving));
    if (const Gamestate new_top = top()) new_top->on_uncover();
}

namespace {
Leave_Guard& leave_guard() {
    static Leave_Guard guard;
    return guard;
}
}  // namespace

void set_leave_guard(Leave_Guard guard) { leave_guard() = std::move(guard); }

bool leave_is_held(std::function<void()> go) {
    const Leave_Guard guard = leave_guard();
    return guard && guard(std::move(go));
}

void Game::request_quit() {
    if (!leave_is_held([] { get_Game().quit(); })) quit();
}

Gamestate Game::top() const { return stack.empty() ? Gamestate() : stack.back(); }

void Game::run_frame(bool shown) {
    Joysticks& pads = get_Joysticks();
    Input_Backend& input = get_Engine().input_backend();
    std::vector<SDL_Event> events;
    // Pad events reach the states, and the recorder, in the game's numbering.
    for (const SDL_Event& raw : input.take_events()) pads.translate(raw, events);
    for (const SDL_Event& event : events) {
        if (event_observer()) event_observer()(event);
        Debug_Log::note_event(event);
        note_device(event);
        if (event.type == SDL_QUIT) request_quit();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            get_Window().on_resize_event();
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12) get_Engine().screenshot_requested = true;
        // Alt+Enter: into or out of fullscreen; the key goes no further.
        if (event.type == SDL_KEYDOWN &&
            (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
            (event.key.keysym.mod & KMOD_ALT) && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
            if (!event.key.repeat) get_Window().toggle_fullscreen();
            continue;
        }
        // Focus lost in a replay changes nothing of its play.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !input.uses_pads())
            continue;
        const Gamestate state = top();
        if (!state) continue;
        follow_text_input(*state);
        state->deliver_event(event);
        // Injected keys come without their text: a printable key types its
        // own character, as an unshifted keyboard would.
        const Key key = event.key.keysym.sym;
        if (event.type == SDL_KEYDOWN && !input.types_text() && get_Engine().text_input && key >= 32 && key < 127 &&
            !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.text[0] = char(key);
            if (const Gamestate now = top()) now->deliver_event(text);
        }
    }
    if (const Gamestate state = top()) follow_text_input(*state);

    if (const Gamestate state = top()) state->perform_logic();
    if (const Gamestate state = top()) state->prerender();
    if (const Gamestate state = top(); state && (shown || get_Engine().screenshot_requested)) {
        Engine& engine = get_Engine();
        if (engine.draw_frames) {
            engine.video_backend().begin_frame();
            Video& video = engine.video;
            video.clear();
            video.set_2d();
            video.set_color(Color());
            video.unapply_texture();
            state->render();
        }
        // The picture is the game's, taken before the notice is drawn: else
        // each screenshot would carry the last one's "saved" notice.
        if (engine.screenshot_requested && !engine.screenshot_folder.empty()) {
            // Said on screen as well as on standard output: a game started
            // from a menu has no terminal.
            const bool folder_ready = File_Ops::make_directories(engine.screenshot_folder);
            const String name = folder_ready ? claim_screenshot_name(engine.screenshot_folder) : String();
            if (name.empty()) {
                const String why = std::strerror(errno);
                std::cerr << game_identity().name << ": could not save a screenshot in " << engine.screenshot_folder
                          << ": " << why << std::endl;
                show_notice(
                    format_text(_("Could not save a screenshot in %1$s: %2$s"), {engine.screenshot_folder, why}));
            } else if (save_screenshot(name)) {
                std::cout << "Screenshot saved to " << name << std::endl;
                show_notice(format_text(_("Screenshot saved to %s"), name));
            } else {
                ::unlink(name.c_str());
                std::cerr << game_identity().name << ": could not save the screenshot " << name << std::endl;
                show_notice(format_text(_("Could not save the screenshot %s"), name));
            }
        }
        engine.screenshot_requested = false;
        if (engine.draw_frames) draw_notice();
        get_Window().swap_buffers();
        // What the first frame did not need loads once it is shown.
        get_Sounds().resume_decoding();
        pads.frame_shown();
    }
    Debug_Log::frame_done();
    retired.clear();
}

void Game::run() {
    while (!quit_requested && !stack.empty() && !Process::stop_requested()) {
        // The window's swap paces the frames.
        run_frame();
    }
    clear_states();
}

void Game::clear_states() {
    // Shutting down: every state is told it leaves, none is uncovered.
    while (!stack.empty()) {
        const Gamestate leaving = stack.back();
        stack.pop_back();
        leaving->on_pop();
        notify_stack(leaving, false);
    }
    retired.clear();
    quit_requested = false;
}

namespace {

bool assets_readable(const String& dir) {
    const String assets = dir + "/assets";
    return !dir.empty() && File_Ops::directory_exists(assets) && access(assets.c_str(), R_OK | X_OK) == 0;
}

// A size asked for opens a plain window of that size, with the first scaling
// and no frame limit; otherwise the player's saved choices apply.
int start_window(const std::optional<Point2i>& asked = std::nullopt) {
    Video_Backend& backend = get_Engine().video_backend();
    String error;
    if (!backend.start(error)) {
        std::cerr << game_identity().name << ": " << error << std::endl;
        return 1;
    }
    const std::optional<Point2i> desktop = backend.desktop_size();
    if (!desktop) return 0;
    Settings saved;
    if (asked) {
        saved.window_size = asked;
        saved.fullscreen = false;
        saved.frame_limit = Frame_Limit::off;
    } else {
        // The player's saved window choice wins over the default size.
        saved = load_settings();
    }
    // The language chosen in the game, else the environment's.
    set_language(asked ? load_settings().language : saved.language);
    get_Window().set_scaling(saved.scaling);
    get_Window().set_frame_limit(saved.frame_limit);
    get_Window().set_pause_on_focus_loss(saved.pause_on_focus_loss);
    // A size saved on a larger screen is cut down to this one.
    const Point2i size = Window::fit_to_desktop(saved.window_size.value_or(Window::default_size(*desktop)), *desktop);
    if (!get_Window().set_video_mode(size.x, size.y, saved.fullscreen)) {
        std::cerr << game_identity().name << ": cannot open an OpenGL window: " << SDL_GetError() << std::endl;
        backend.stop();
        return 1;
    }
    return 0;
}

}  // namespace

namespace {

int run_mode_or_game(int argc, char** argv) {
    // --help, --version and anything that is no mode: answered here, with
    // no window.
    if (const std::optional<int> answered = answer_command_line(argc, argv, PELMORA_VERSION)) return *answered;
    if (argc > 1 && argv[1]) {
        if (const Command_Line_Mode mode = find_command_line_mode(argv[1])) return mode(argc, argv);
        if (String(argv[1]) == engine_self_test_flag) {
            if (argc < 3) {
                std::cerr << "usage: " << argv[0] << " " << engine_self_test_flag << " OUT.png" << std::endl;
                return 2;
            }
            if (const int failed = start_window()) return failed;
            const int result = run_engine_self_test(argv[2]);
            get_Engine().video_backend().stop();
            return result;
        }
    }
    return run_game();
}

}  // namespace

int varnolib_main(int argc, char** argv) {
    if (argc > 0 && argv && argv[0]) File_Ops::set_executable_path(argv[0]);
    Process::install_stop_signals();
    Process::escape_standard_error();
    // Whatever a mode printed must have landed, or the run did not succeed.
    return Process::finish_standard_output(run_mode_or_game(argc, argv));
}

int start_game(const std::optional<Point2i>& window_size) {
    const String data = File_Ops::data_dir();
    if (!assets_readable(data)) {
        std::cerr << game_identity().name
                  << ": cannot find a readable assets/ folder (looked beside the executable, in "
                  << PELMORA_DATA_FROM_BINARY << " from it and in " << PELMORA_INSTALL_DATA_DIR << ")" << std::endl;
        return 1;
    }
    // An assets folder with none of the lists would open a window with
    // nothing in it, not even the menu's words.
    bool any_list = false;
    for (const char* list : {"textures.txt", "fonts.txt", "colors.txt", "sounds.txt"})
        any_list = any_list || File_Ops::file_exists(data + "/assets/" + list);
    if (!any_list) {
        std::cerr << game_identity().name << ": the assets folder " << data
                  << "/assets holds none of the game's lists (textures.txt, fonts.txt, colors.txt, sounds.txt); "
                     "the game is not installed whole"
                  << std::endl;
        return 1;
    }

    if (const int failed = start_window(window_size)) return failed;
    get_Sounds().defer_decoding();

    Gamestate first;
    if (first_state_maker) {
        first = Gamestate((*first_state_maker)());
        if (!first) {
            std::cerr << game_identity().name << ": the game gave no first state" << std::endl;
            get_Engine().video_backend().stop();
            return 1;
        }
    } else {
        // No game linked in: show what the engine can draw.
        first = make_engine_demo_state();
    }
    get_Game().push_state(first);
    return 0;
}

void stop_game() {
    get_Game().clear_states();
    close_sound_device();  // stop the mixer before SDL goes away under it
    get_Engine().video_backend().stop();
}

int run_game() {
    get_Engine().screenshot_folder = File_Ops::screenshots_dir();
    if (const int failed = start_game()) return failed;
    return run_started_game();
}

int run_started_game() {
    get_Game().run();
    // A window sized by hand opens at that size next time.
    if (get_Window().was_resized_by_hand() && !get_Window().is_fullscreen()) {
        Settings s = load_settings();
        s.window_size = get_Window().get_windowed_size();
        save_settings(s);
    }
    stop_game();
    return Process::exit_code(0);
}

}  // namespace Varno
