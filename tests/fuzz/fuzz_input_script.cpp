// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for input scripts: any bytes are read as a script. Every event
// that reads is built into the event a replay delivers, written back in the
// recording's format and read again: it must come back as the same event.
// The bytes are also taken as raw input events, as --record sees them: each
// one a recording writes must read back as the event the game saw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/input_script.h"

namespace {

[[noreturn]] void finding(const char* what, const Varno::String& line) {
    std::fprintf(stderr, "input script round trip: %s: '%s'\n", what, line.c_str());
    std::abort();
}

// What the game reads of a pad axis: the value scaled to -1..1.
float game_axis(Sint16 value) { return std::fmax(-1.0f, std::fmin(1.0f, float(value) / 32767.0f)); }

// The event as the game reads it, equal or not.
bool same_event(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return a.key.keysym.sym == b.key.keysym.sym;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: return a.jbutton.button == b.jbutton.button;
    case SDL_JOYAXISMOTION: return a.jaxis.axis == b.jaxis.axis && game_axis(a.jaxis.value) == game_axis(b.jaxis.value);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return a.button.button == b.button.button && a.button.x == b.button.x && a.button.y == b.button.y;
    case SDL_MOUSEMOTION: return a.motion.x == b.motion.x && a.motion.y == b.motion.y;
    default: return true;
    }
}

// Written, read back and built again, the event must be the one the game saw.
void check_round_trip(long step, const SDL_Event& event) {
    const auto line = format_script_line(step, event);
    if (!line) return;
    const Script_Parse_Result back = parse_input_script(*line);
    if (back.error_line != 0) finding(("written line does not read: " + back.error).c_str(), *line);
    if (back.events.size() != 1) finding("written line reads as no single event", *line);
    if (back.events[0].step != step) finding("step changed", *line);
    Script_Event_Builder builder;
    if (!same_event(event, builder.build(back.events[0]))) finding("event changed", *line);
}

SDL_Event raw_event(const std::uint8_t* p) {
    static const Uint32 types[] = {SDL_KEYDOWN,       SDL_KEYUP,           SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP,
                                   SDL_JOYAXISMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEMOTION};
    SDL_Event e{};
    e.type = types[p[0] % std::size(types)];
    const int a = p[1] | (p[2] << 8);
    const int b = p[3] | (p[4] << 8);
    const int c = p[5] | (p[6] << 8);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:  // Old-style numbers and SDL's scancode-based keys.
        e.key.keysym.sym =
            (a & 1) ? Varno::Key((a >> 1) % 400) : Varno::Key(SDLK_SCANCODE_MASK | ((a >> 1) % SDL_NUM_SCANCODES));
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: e.jbutton.button = Uint8(a); break;
    case SDL_JOYAXISMOTION:
        e.jaxis.axis = Uint8(a);
        e.jaxis.value = Sint16(b - 32768);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.button.button = Uint8(a);
        e.button.x = Uint16(b);
        e.button.y = Uint16(c);
        break;
    case SDL_MOUSEMOTION:
        e.motion.x = Uint16(b);
        e.motion.y = Uint16(c);
        break;
    }
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Varno::String text(reinterpret_cast<const char*>(data), size);
    const Script_Parse_Result parsed = parse_input_script(text);
    if (parsed.error_line != 0 && !parsed.events.empty()) finding("a failed script kept events", parsed.error);
    Script_Event_Builder builder;
    for (const Script_Event& e : parsed.events) {
        if (e.kind == Script_Event::Kind::action) continue;  // a recording never writes actions
        check_round_trip(e.step, builder.build(e));
    }

    constexpr std::size_t raw_size = 7;
    for (std::size_t at = 0; at + raw_size <= size && at < 64 * raw_size; at += raw_size)
        check_round_trip(long(at), raw_event(data + at));
    return 0;
}
