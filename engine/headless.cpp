#include "engine/headless.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <set>

#include "engine/backend.h"
#include "engine/game.h"
#include "engine/window.h"

namespace Varno {
namespace {

// Long simulations write many lines; the oldest go first.
constexpr std::size_t max_kept_lines = 10000;

struct Headless_State {
    bool decided = false;
    bool on = false;
    double clock = 0;
    std::vector<SDL_Event> events;
    std::set<int> keys;
    std::vector<Draw_Record> draws;
    std::deque<String> console;
    std::vector<String> console_copy;
    std::vector<String> warnings;
    std::set<String> warned;  // each problem is told once
};

Headless_State& state() {
    static Headless_State s;
    return s;
}

void decide() {
    Headless_State& s = state();
    if (s.decided) return;
    s.decided = true;
    const char* env = std::getenv("PELMORA_HEADLESS");
    s.on = env && std::strcmp(env, "1") == 0;
    if (s.on) Window::g_screen_size = Headless::default_window_size;
}

template <class T>
void keep_bounded(std::vector<T>& v, const T& item) {
    if (v.size() >= max_kept_lines) v.erase(v.begin(), v.begin() + v.size() / 2);
    v.push_back(item);
}

}  // namespace

namespace Headless {

void enable(const Point2i& window_size) {
    Headless_State& s = state();
    s.decided = true;
    s.on = true;
    Window::g_screen_size = window_size;
}

bool enabled() {
    decide();
    return state().on;
}

void advance_clock(float seconds) {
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

const std::vector<Draw_Record>& draws() { return state().draws; }
void clear_draws() { state().draws.clear(); }

const std::vector<String>& console_lines() {
    Headless_State& s = state();
    s.console_copy.assign(s.console.begin(), s.console.end());
    return s.console_copy;
}
void clear_console() { state().console.clear(); }

const std::vector<String>& warnings() { return state().warnings; }
void clear_warnings() { state().warnings.clear(); }

void reset() {
    get_Game().clear_states();
    Headless_State& s = state();
    s.events.clear();
    s.keys.clear();
    s.draws.clear();
    s.console.clear();
    s.warnings.clear();
    s.warned.clear();
    get_Video().set_2d();
    get_Video().set_color(Color());
    get_Video().unapply_texture();
}

}  // namespace Headless

namespace Backend {

bool headless() { return Headless::enabled(); }

double manual_clock() { return state().clock; }

std::vector<SDL_Event> take_injected_events() {
    std::vector<SDL_Event> out;
    out.swap(state().events);
    return out;
}

bool injected_key_held(int key) { return state().keys.count(key) != 0; }

void record_draw(const Draw_Record& record) {
    // A simulation draws every frame; keep a bounded record.
    constexpr std::size_t max_draws = 200000;
    auto& d = state().draws;
    if (d.size() >= max_draws) d.clear();
    d.push_back(record);
}

void record_console(const String& line) {
    auto& c = state().console;
    if (c.size() >= max_kept_lines) c.pop_front();
    c.push_back(line);
}

void warn_once(const String& message) {
    if (state().warned.insert(message).second) warn(message);
}

void warn(const String& message) {
    std::cerr << "Pelmora: " << message << std::endl;
    if (headless()) keep_bounded(state().warnings, message);
}

}  // namespace Backend
}  // namespace Varno
