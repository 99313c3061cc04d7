// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the engine is assembled: the one place that chooses between the real
// backends and the recording ones.
#include "engine/core/engine.h"
#include "engine/core/identity.h"

#include <cstdlib>
#include <cstring>

#include "engine/video/gl_video.h"
#include "engine/platform/manual_clock.h"
#include "engine/video/offscreen_gl_video.h"
#include "engine/audio/recording_audio.h"
#include "engine/video/recording_video.h"
#include "engine/platform/replay_input.h"
#include "engine/platform/script_input.h"
#include "engine/platform/sdl_clock.h"
#include "engine/platform/sdl_input.h"
#include "engine/audio/sdl_mixer_audio.h"

namespace Varno {
namespace {

// Owns the current engine; get_Engine reads the plain pointer beside it.
// At exit the engine goes while it is still the current one.
struct Current {
    std::unique_ptr<Engine> engine;
    ~Current() {
        delete engine.release();
        engine_detail::current_engine = nullptr;
    }
};

Current& current() {
    static Current c;
    return c;
}

void replace_engine(Engine_Backends backends, const Engine_Setup& setup) {
    // The old engine is shut down while it is still the current one, so
    // whatever it pops or stops finds it; then it goes, and while it goes
    // there is none.
    if (current().engine) current().engine->shut_down();
    engine_detail::current_engine = nullptr;
    current().engine.reset();
    current().engine = std::make_unique<Engine>(std::move(backends), setup);
    engine_detail::current_engine = current().engine.get();
}

bool headless_by_environment() {
    const char* env = std::getenv(game_identity().headless_variable.c_str());
    return env && std::strcmp(env, "1") == 0;
}

}  // namespace

Engine::Engine(Engine_Backends backends_, const Engine_Setup& setup_)
    : backends(std::move(backends_)), setup(setup_), screen_size(setup_.screen_size) {}

Engine::~Engine() = default;

void Engine::shut_down() {
    game.clear_states();
    sounds.unload();
    backends.audio->close_device();
    joysticks.reset();
    textures.forget_gl_objects();
    fonts.forget_gl_objects();
}

namespace engine_detail {
Engine* current_engine = nullptr;

Engine& first_engine() {
    if (!current_engine) {
        if (headless_by_environment())
            use_headless_engine(Engine_Setup().screen_size);
        else
            use_window_engine();
    }
    return *current_engine;
}
}  // namespace engine_detail

void use_window_engine() {
    Engine_Backends backends;
    backends.video = std::make_unique<Gl_Video>();
    backends.audio = std::make_unique<Sdl_Mixer_Audio>();
    backends.input = std::make_unique<Sdl_Input>();
    backends.clock = std::make_unique<Sdl_Clock>();
    replace_engine(std::move(backends), Engine_Setup());
}

void use_replay_window_engine() {
    Engine_Backends backends;
    backends.video = std::make_unique<Gl_Video>();
    // Heard, and listed for the trace.
    backends.audio = std::make_unique<Recording_Audio>(true);
    backends.input = std::make_unique<Replay_Input>();
    backends.clock = std::make_unique<Manual_Clock>();
    replace_engine(std::move(backends), Engine_Setup());
}

void use_headless_engine(const Point2i& screen_size) {
    Engine_Backends backends;
    backends.video = std::make_unique<Recording_Video>();
    backends.audio = std::make_unique<Recording_Audio>();
    backends.input = std::make_unique<Script_Input>();
    backends.clock = std::make_unique<Manual_Clock>();
    Engine_Setup setup;
    setup.home_folders = false;
    setup.keep_records = true;
    setup.screen_size = screen_size;
    replace_engine(std::move(backends), setup);
}

void use_offscreen_engine(const Point2i& screen_size) {
    Engine_Backends backends;
    backends.video = std::make_unique<Offscreen_Gl_Video>();
    // A picture: no sound, no input, and a clock that stands still.
    backends.audio = std::make_unique<Recording_Audio>();
    backends.input = std::make_unique<Script_Input>();
    backends.clock = std::make_unique<Manual_Clock>();
    Engine_Setup setup;
    setup.home_folders = false;
    setup.screen_size = screen_size;
    replace_engine(std::move(backends), setup);
}

bool engine_is_recording() { return dynamic_cast<Recording_Video*>(&get_Engine().video_backend()) != nullptr; }

}  // namespace Varno
