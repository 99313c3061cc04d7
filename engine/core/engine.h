// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine: one object that owns the platform backends and everything the
// engine keeps for a run (the window's size, the 2D view, the resource
// databases, the state stack...). It is made once at start-up, for a window
// or headless, and made afresh for every test. get_Video(), get_Game() and
// the other accessors reach into the current one.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/platform/clock_backend.h"
#include "engine/core/game.h"
#include "engine/platform/input.h"
#include "engine/platform/input_backend.h"
#include "engine/platform/joysticks.h"
#include "engine/core/resources.h"
#include "engine/audio/sound.h"
#include "engine/video/video.h"
#include "engine/video/video_backend.h"
#include "engine/platform/window.h"

namespace Varno {

struct Engine_Backends {
    std::unique_ptr<Video_Backend> video;
    std::unique_ptr<Audio_Backend> audio;
    std::unique_ptr<Input_Backend> input;
    std::unique_ptr<Clock_Backend> clock;
};

// How the engine was assembled.
struct Engine_Setup {
    // The player's own folders under $HOME may be read and written; headless
    // runs use only folders named in the environment.
    bool home_folders = true;
    // Console lines and warnings are kept for tests and tools to read.
    bool keep_records = false;
    Point2i screen_size{1280, 720};
};

class Engine {
public:
    Engine(Engine_Backends backends, const Engine_Setup& setup);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Video_Backend& video_backend() { return *backends.video; }
    Audio_Backend& audio_backend() { return *backends.audio; }
    Input_Backend& input_backend() { return *backends.input; }
    Clock_Backend& clock_backend() { return *backends.clock; }
    const Engine_Setup& get_setup() const { return setup; }

    // Everything the engine still holds for the game goes while this engine
    // is current: the states are popped (shutdown), sounds stop.
    void shut_down();

private:
    Engine_Backends backends;  // first, so they outlive what uses them
    Engine_Setup setup;

public:
    Point2i screen_size;
    Textures textures;
    Fonts fonts;
    Colors colors;
    Sounds sounds;
    // The line engine/ui/notice.h shows over every screen, and until when.
    String notice;
    double notice_until = 0;
    Video video;
    Window window;
    std::unique_ptr<Joysticks> joysticks;  // made at first use: it opens the pad
    std::function<void(const SDL_Event&)> event_observer;
    std::function<void(const Gamestate&, bool)> stack_observer;
    bool screenshot_requested = false;
    // Where F12 saves its pictures, made when the first is saved; empty: F12
    // saves none (tests, tools and a replayed recording's presses, unless a
    // folder was asked for). The game sets the player's pictures folder.
    String screenshot_folder;
    Input_Device last_device;  // engine/platform/input.h
    bool text_input = false;   // a text field takes typing
    // Off where nobody looks at the pictures (a headless --simulate): frames
    // run their logic but draw nothing.
    bool draw_frames = true;
    bool console_echo = true;
    std::deque<String> console_lines;  // kept with keep_records
    std::vector<String> warnings;      // kept with keep_records
    std::set<String> warned;           // each problem is told once
    Game game;                         // last, so its states go first
};

// The current engine; the first use assembles one from the environment (the
// game's headless variable set to 1: headless).
namespace engine_detail {
extern Engine* current_engine;
Engine& first_engine();
}  // namespace engine_detail
// Inline: drawing asks for it several times a quad.
inline Engine& get_Engine() {
    Engine* e = engine_detail::current_engine;
    return e ? *e : engine_detail::first_engine();
}

// Assembling engines. The current one is shut down and replaced.
void use_window_engine();
void use_headless_engine(const Point2i& screen_size);
// The real window, video and sound, driven by a script: injected input
// (engine/platform/replay_input.h) and a manual clock, so a replay in the window
// runs the same logic steps as a headless one.
void use_replay_window_engine();
// Real OpenGL drawing into an off-screen buffer, no window (pictures of the
// game where there is no display).
void use_offscreen_engine(const Point2i& screen_size);
// True when the current engine draws into a recording (headless).
bool engine_is_recording();

}  // namespace Varno
