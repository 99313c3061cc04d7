// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/settings.h"

namespace Varno {

// Keeps the window's size, title, cursor and frame pacing in step with the engine's video backend.
// Reads and writes through g_screen_size go to the engine's screen_size. Resizes, fullscreen
// toggles and vsync changes go through set_video_mode, which records the size the backend reports,
// while windowed_size holds what to return to after fullscreen. swap_buffers shows a frame and
// then sleeps for as long as the pacer asks.
Screen_Size Window::g_screen_size;

Screen_Size::Axis::operator int() const { return get_Engine().screen_size.*member; }

Screen_Size::Axis& Screen_Size::Axis::operator=(int value) {
    get_Engine().screen_size.*member = value;
    return *this;
}

Screen_Size::operator Point2i() const { return get_Engine().screen_size; }

Screen_Size& Screen_Size::operator=(const Point2i& size) {
    get_Engine().screen_size = size;
    return *this;
}

namespace {

// Room left on the desktop for panels and the title bar.
constexpr int desktop_panel_room = 48;
// Largest first, since default_size takes the first that fits. A 1366x768 desktop gets 1280x720,
// because 768 + 48 is too tall for it and 720 + 48 just fits.
constexpr std::array<Point2i, 4> window_sizes{{{1366, 768}, {1280, 720}, {1024, 576}, {800, 450}}};

}  // namespace

Window& get_Window() { return get_Engine().window; }

void Window::set_title(const String& title) {
    get_Window().title = title;
    get_Engine().video_backend().set_caption(title);
}

const String& Window::get_title() { return get_Window().title; }

void Window::mouse_hide(bool hide) {
    mouse_hidden = hide;
    get_Engine().video_backend().show_cursor(!hide);
}

bool Window::is_open() const { return get_Engine().video_backend().window_open(); }

Point2i Window::default_size(const Point2i& desktop) {
    if (desktop.x <= 0 || desktop.y <= 0) return window_sizes[1];
    for (const Point2i& size : window_sizes)
        if (size.x <= desktop.x && size.y + desktop_panel_room <= desktop.y) return size;
    // Smaller than every size: as much of the desktop as the panels leave.
    const Point2i smallest = window_sizes.back();
    // A 640x480 desktop gets 640x432. Half the height takes over on desktops under 96 high, where
    // subtracting the panel room would leave little or nothing.
    return Point2i(std::min(smallest.x, desktop.x),
                   std::min(smallest.y, std::max(desktop.y - desktop_panel_room, desktop.y / 2)));
}

Point2i Window::fit_to_desktop(const Point2i& size, const Point2i& desktop) {
    return Point2i(desktop.x > 0 ? std::min(size.x, desktop.x) : size.x,
                   desktop.y > 0 ? std::min(size.y, desktop.y) : size.y);
}

bool Window::set_video_mode(int width, int height, bool fullscreen_) {
    if (width <= 0 || height <= 0) return false;
    Video_Backend& backend = get_Engine().video_backend();
    Point2i size;
    backend.request_vsync(pacer.get_limit() != Frame_Limit::off);
    // Fullscreen covers the desktop at its own size; the size asked for is
    // the window's for when it leaves fullscreen.
    const Point2i asked(width, height);
    // On failure the recorded size and mode stay as they were; only the vsync request has gone
    // out.
    if (!backend.set_video_mode(width, height, fullscreen_, size)) return false;
    pacer.set_display_rate(backend.refresh_rate());
    pacer.restart();
    fullscreen = fullscreen_;
    g_screen_size = size;
    windowed_size = fullscreen ? asked : size;
    backend.set_caption(title);
    backend.show_cursor(!mouse_hidden);
    return true;
}

void Window::on_resize(int width, int height) {
    // Compared before set_video_mode, which overwrites g_screen_size with the new size.
    if (!fullscreen && width > 0 && height > 0 && Point2i(width, height) != g_screen_size) resized_by_hand = true;
    // A fullscreen window's size is the display's; the window's own is kept
    // for leaving it.
    const Point2i kept = windowed_size;
    set_video_mode(width, height, fullscreen);
    if (fullscreen) windowed_size = kept;
}

void Window::on_resize_event() {
    const Point2i pixels = get_Engine().video_backend().window_pixels();
    if (pixels.x > 0 && pixels.y > 0) on_resize(pixels.x, pixels.y);
}

void Window::toggle_fullscreen() {
    if (!is_open()) return;
    const Point2i windowed = windowed_size.x > 0 ? windowed_size : Point2i(g_screen_size);
    if (!set_video_mode(windowed.x, windowed.y, !fullscreen)) return;
    // Reached only once the switch has worked, so fullscreen already holds the new state. Loading
    // first carries the other settings over into the save.
    Settings s = load_settings();
    s.fullscreen = fullscreen;
    save_settings(s);
}

void Window::warp_mouse(const Point2i& pixel) { get_Engine().video_backend().warp_mouse(pixel); }

void Window::set_frame_limit(Frame_Limit limit) {
    // Worked out before the pacer takes the new limit, while the old one can still be read. Only a
    // move to or from off changes the vsync request, which set_video_mode sends; a switch between
    // two other limits needs no new mode.
    const bool vsync_changes = (limit == Frame_Limit::off) != (pacer.get_limit() == Frame_Limit::off);
    pacer.set_limit(limit);
    if (vsync_changes && is_open()) set_video_mode(g_screen_size.x, g_screen_size.y, fullscreen);
}

void Window::swap_buffers() {
    Video_Backend& backend = get_Engine().video_backend();
    if (!backend.window_open()) {
        backend.swap_buffers();
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    };
    const double start = seconds(Clock::now());
    backend.swap_buffers();
    // The pacer gets the times before and after the swap, which may itself wait for the display,
    // and answers how many seconds are left to sleep.
    const double rest = pacer.frame_shown(start, seconds(Clock::now()));
    if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
}

}  // namespace Varno
