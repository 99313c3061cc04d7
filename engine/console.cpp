#include "engine/console.h"

#include <cstdio>

#include "SDL.h"
#include "engine/backend.h"
#include "engine/input.h"

namespace Varno {

namespace {
bool& console_echo() {
    static bool on = true;
    return on;
}
}  // namespace

void set_console_echo(bool on) { console_echo() = on; }

void write_to_console(const String& line) {
    if (console_echo()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (Backend::headless()) Backend::record_console(line);
}

bool get_key_state(int sdl_key) {
    if (Backend::headless()) return Backend::injected_key_held(sdl_key);
    if (!Backend::gl_ready()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    return keys && sdl_key >= 0 && sdl_key < count && keys[sdl_key] != 0;
}

}  // namespace Varno
