// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Running the engine without a window, a sound card or a real clock: for
// tests, simulations and replays. Drawing is recorded instead of shown, time
// moves only when told, input is injected.
#pragma once

#include <vector>

#include "SDL.h"
#include "engine/core/types.h"
#include "engine/video/video.h"

namespace Varno::Headless {

constexpr Point2i default_window_size{1280, 720};

// Switches every backend to headless. Call before anything else of the
// engine; PELMORA_HEADLESS=1 in the environment does the same at first use.
void enable(const Point2i& window_size = default_window_size);
bool enabled();

// Moves the manual clock on.
void advance_clock(float seconds);
// Queued; delivered at the next frame.
void inject_event(const SDL_Event& event);
void set_key_held(int sdl_key, bool held);
// One iteration of the frame loop.
void run_frame();
// Whether frames draw (and so record) their pictures; on after reset(). A run
// that never looks at them turns it off: the logic runs exactly the same.
void set_drawing(bool on);
bool drawing();

// What was drawn since the current frame began to render (each frame starts
// a new record), plus anything drawn outside a frame since the last clear.
const std::vector<Draw_Record>& draws();
void clear_draws();
const std::vector<String>& console_lines();
void clear_console();
// Resource warnings (missing texture names and the like), one per problem.
const std::vector<String>& warnings();
void clear_warnings();
// Forgets which problems were told once, so they are told again.
void forget_told_problems();

// A clean slate between tests: every state popped, queued events, held keys,
// the records, the quit request and the view cleared; the clock stays.
void reset();

}  // namespace Varno::Headless
