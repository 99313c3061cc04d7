/*
 * Sends console lines to standard output and to a bounded record, each switched on separately, and
 * answers whether a key is held. Headless runs take key states from injected input instead of SDL.
 */
#include "engine/console.h"

#include <cstdio>

#include "SDL.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/input.h"

namespace Varno {

namespace {
// Long simulations write many lines; the oldest go first.
constexpr std::size_t max_kept_lines = 10000;
}  // namespace

void set_console_echo(bool on) { get_Engine().console_echo = on; }

void write_to_console(const String& line) {
    Engine& engine = get_Engine();
    if (engine.console_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (!engine.get_setup().keep_records) return;
    // At 10000 lines the oldest goes before the new one is added, so the record never grows past
    // that.
    if (engine.console_lines.size() >= max_kept_lines) engine.console_lines.pop_front();
    engine.console_lines.push_back(line);
}

bool get_key_state(int sdl_key) {
    if (Backend::headless()) return Backend::injected_key_held(sdl_key);
    if (!get_Window().is_open()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    return keys && sdl_key >= 0 && sdl_key < count && keys[sdl_key] != 0;
}

}  // namespace Varno
