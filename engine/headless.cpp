/*
 * Lets a caller drive the engine by script: events, held keys and a manual clock collect in one
 * shared state, which the Headless functions write and the Backend functions read back as input. A
 * caller sets up input, runs a frame, then looks at the recorded draws, console lines and
 * warnings, which stay until they are cleared.
 */
#include "engine/headless.h"

#include <set>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/recording_video.h"

namespace Varno {
namespace {

struct Headless_State {
    double clock = 0;
    std::vector<SDL_Event> events;
    std::set<int> keys;
    std::vector<String> console_copy;
};

Headless_State& state() {
    static Headless_State s;
    return s;
}

// Null when the engine's video backend is of another kind; draws() then gives an empty list and
// clear_draws() does nothing.
Recording_Video* recording() { return dynamic_cast<Recording_Video*>(&get_Engine().video_backend()); }

}  // namespace

namespace Headless {

void enable(const Point2i& window_size) {
    if (engine_is_recording())
        get_Engine().screen_size = window_size;
    else
        use_headless_engine(window_size);
}

bool enabled() { return engine_is_recording(); }

void advance_clock(float seconds) {
    // Zero and negative steps are ignored, so the clock never runs backwards.
    if (seconds > 0) state().clock += seconds;
}

void inject_event(const SDL_Event& event) { state().events.push_back(event); }

void set_key_held(int sdl_key, bool held) {
    if (held)
        state().keys.insert(sdl_key);
    else
        state().keys.erase(sdl_key);
}

void run_frame() { get_Game().run_frame(); }

const std::vector<Draw_Record>& draws() {
    static const std::vector<Draw_Record> none;
    Recording_Video* video = recording();
    return video ? video->draws() : none;
}

void clear_draws() {
    if (Recording_Video* video = recording()) video->clear_draws();
}

const std::vector<String>& console_lines() {
    Headless_State& s = state();
    const auto& lines = get_Engine().console_lines;
    // The copy is shared: each call overwrites what references from earlier calls show.
    s.console_copy.assign(lines.begin(), lines.end());
    return s.console_copy;
}
void clear_console() { get_Engine().console_lines.clear(); }

const std::vector<String>& warnings() { return get_Engine().warnings; }
void clear_warnings() { get_Engine().warnings.clear(); }

// The manual clock is left as it is, so time carries on across resets.
void reset() {
    Engine& engine = get_Engine();
    engine.game.clear_states();
    Headless_State& s = state();
    s.events.clear();
    s.keys.clear();
    clear_draws();
    engine.console_lines.clear();
    engine.warnings.clear();
    engine.warned.clear();
    engine.video.set_2d();
    engine.video.set_color(Color());
    engine.video.unapply_texture();
}

}  // namespace Headless

namespace Backend {

bool headless() { return engine_is_recording(); }

double manual_clock() { return state().clock; }

std::vector<SDL_Event> take_injected_events() {
    std::vector<SDL_Event> out;
    // The swap empties the queue, so an injected event is handed over once, in the order it was
    // injected.
    out.swap(state().events);
    return out;
}

bool injected_key_held(int key) { return state().keys.count(key) != 0; }

}  // namespace Backend
}  // namespace Varno
