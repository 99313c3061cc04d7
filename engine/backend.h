// Engine-internal glue between the front objects and the real or headless
// backends. Not for game code.
#pragma once

#include <vector>

#include "SDL.h"
#include "engine/types.h"
#include "engine/video.h"

namespace Varno::Backend {

bool headless();
// Real backends: SDL's video is up with a GL context.
bool gl_ready();

double manual_clock();
std::vector<SDL_Event> take_injected_events();
bool injected_key_held(int key);
void record_draw(const Draw_Record& record);
void record_console(const String& line);
// A resource problem: printed to stderr once by the caller, kept headless.
void warn(const String& message);
// The same, once per message (until Headless::reset).
void warn_once(const String& message);

// GL state for a fresh context and after a resize.
void init_gl_state();
void begin_frame_gl();

}  // namespace Varno::Backend
