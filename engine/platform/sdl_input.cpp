// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/sdl_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/platform/keys.h"
#include "engine/platform/window.h"

namespace Varno {
namespace {

// The window's points to the drawing's pixels: they differ on a high-DPI
// display, and everything the game does with the mouse is in pixels.
void mouse_to_pixels(SDL_Event& event) {
    const Point2i points = get_Engine().video_backend().window_points();
    const Point2i pixels = Window::g_screen_size;
    // Without a known window size there is nothing to divide by.
    if (points.x <= 0 || points.y <= 0 || points == pixels) return;
    // The product is taken in 64 bits so it cannot overflow before the division, which drops the
    // fraction. With 800 points across 1600 pixels, an x of 150 becomes 300.
    const auto scale = [](Sint32 v, int from, int to) { return Sint32(std::int64_t(v) * to / from); };
    if (event.type == SDL_MOUSEMOTION) {
        event.motion.x = scale(event.motion.x, points.x, pixels.x);
        event.motion.y = scale(event.motion.y, points.y, pixels.y);
        event.motion.xrel = scale(event.motion.xrel, points.x, pixels.x);
        event.motion.yrel = scale(event.motion.yrel, points.y, pixels.y);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        event.button.x = scale(event.button.x, points.x, pixels.x);
        event.button.y = scale(event.button.y, points.y, pixels.y);
    }
}

// Each notch of the wheel is a press and release of its button where the
// pointer is.
void add_wheel_buttons(const SDL_MouseWheelEvent& wheel, std::vector<SDL_Event>& events) {
    int notches = wheel.y;
    // SDL reports a flipped wheel with its sign reversed, so negating it makes up positive again.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Uint8 button = notches > 0 ? mouse_wheel_up : mouse_wheel_down;
    // At most 8 notches count for one wheel event: after the flip, -10 gives 8 presses and 8
    // releases of button 5.
    for (int i = 0; i < std::min(std::abs(notches), 8); ++i)
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = wheel.windowID;
            e.button.button = button;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            // SDL_GetMouseState answers in window points, so these events need the same conversion
            // as real ones. The type must be set by now, since it chooses the fields to scale.
            mouse_to_pixels(e);
            events.push_back(e);
        }
}

}  // namespace

std::vector<SDL_Event> Sdl_Input::take_events() {
    std::vector<SDL_Event> events;
    if (!get_Window().is_open()) return events;
    SDL_Event event;
    bool window_changed = false;
    bool motion = false;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
            event.window.event != SDL_WINDOWEVENT_CLOSE)
            window_changed = true;
        motion = motion || event.type == SDL_MOUSEMOTION;
        if (event.type == SDL_MOUSEWHEEL) {
            add_wheel_buttons(event.wheel, events);
            continue;
        }
        // SDL numbers the side buttons 4 and 5, which the wheel uses here, so they become 6 and 7.
        if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
            event.button.button >= SDL_BUTTON_X1)
            event.button.button = Uint8(event.button.button - SDL_BUTTON_X1 + mouse_side_first);
        mouse_to_pixels(event);
        events.push_back(event);
    }
    Point2i desktop;
    SDL_GetGlobalMouseState(&desktop.x, &desktop.y);
    // passes_motion stands first so that it runs for each batch, with motion or without, and keeps
    // its count and last position current.
    if (!pointer.passes_motion(window_changed, desktop) && motion)
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [](const SDL_Event& e) { return e.type == SDL_MOUSEMOTION; }),
                     events.end());
    return events;
}

bool Pointer_Watch::passes_motion(bool window_changed, const Point2i& desktop) {
    if (window_changed) batches_since_change = 0;
    const bool still = known && desktop == last;
    known = true;
    last = desktop;
    // Read before the count goes up, so the batch with the change is the first of 60 that settle.
    // The count starts at 60, so motion passes freely until a first change.
    const bool settling = batches_since_change < settle_batches;
    if (batches_since_change < settle_batches) ++batches_since_change;
    return !(settling && still);
}

bool Sdl_Input::key_held(int sdl_key) const {
    if (!get_Window().is_open()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const SDL_Scancode code = SDL_GetScancodeFromKey(sdl_key);
    // The state array is indexed by scancode, not key code. A key with no scancode, or one past
    // the array's end, counts as not held.
    return keys && code > SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
}

void Sdl_Input::set_text_input(bool on) {
    if (!get_Window().is_open()) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace Varno
