// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window: an OpenGL window that can be resized.
#pragma once

#include "engine/platform/frame_pacer.h"
#include "engine/core/identity.h"
#include "engine/core/types.h"

namespace Varno {

// How the play picture meets a window of another shape.
enum class Scaling {
    whole_pixels,  // the largest whole multiple of its pixels that fits, black borders
    fill,          // as large as fits with the aspect kept
};

// The window's size in pixels as the current engine has it: reads and writes
// like a Point2i (`Window::g_screen_size.x`, `= Point2i(800, 600)`).
class Screen_Size {
public:
    class Axis {
    public:
        operator int() const;
        Axis& operator=(int value);
        Axis& operator=(const Axis& other) { return *this = int(other); }

    private:
        friend class Screen_Size;
        explicit constexpr Axis(int Point2i::*member_) : member(member_) {}
        int Point2i::*member;
    };

    Axis x{&Point2i::x};
    Axis y{&Point2i::y};

    operator Point2i() const;
    Screen_Size& operator=(const Point2i& size);
    Screen_Size& operator=(const Screen_Size& other) { return *this = Point2i(other); }
    friend bool operator==(const Screen_Size& a, const Point2i& b) { return Point2i(a) == b; }
};

class Window {
public:
    // Size of the window in pixels ("g_": one for the whole program); kept up
    // to date on resize.
    static Screen_Size g_screen_size;

    static void set_title(const String& title);
    static const String& get_title();
    void mouse_hide(bool hide);
    bool is_mouse_hidden() const { return mouse_hidden; }

    // Opens or changes the window (the video settings screen). False when
    // the mode could not be set; the old one then stays. Fullscreen always
    // covers the desktop at its own size.
    bool set_video_mode(int width, int height, bool fullscreen);
    bool is_fullscreen() const { return fullscreen; }
    // The size the window has, or had and gets back, when not fullscreen.
    Point2i get_windowed_size() const { return windowed_size; }
    // The default size: the largest of 1366x768, 1280x720, 1024x576 and
    // 800x450 that fits the desktop with room for a panel; on a desktop
    // smaller than all of them, the desktop's own size.
    static Point2i default_size(const Point2i& desktop);
    // `size` cut down to the desktop (unknown: 0 or less), side by side, so
    // that a window never opens larger than the screen it is on.
    static Point2i fit_to_desktop(const Point2i& size, const Point2i& desktop);

    // Shows the frame, then waits out the rest of the frame's time when the
    // display does not pace the swap (see frame_pacer.h).
    void swap_buffers();
    // A real window with a GL context is open.
    bool is_open() const;
    // Follows a resize to this size in pixels.
    void on_resize(int width, int height);
    // Follows the window's resize event: takes the size it has now.
    void on_resize_event();
    // Alt+Enter: into fullscreen on the window's display, or back to the
    // window's size; the choice is kept with the settings.
    void toggle_fullscreen();
    // Puts the pointer at a pixel of the window (none without a window).
    void warp_mouse(const Point2i& pixel);
    // Play pauses when the window loses the focus (the player's setting).
    bool get_pause_on_focus_loss() const { return pause_on_focus_loss; }
    void set_pause_on_focus_loss(bool on) { pause_on_focus_loss = on; }
    // The window was resized by hand since it opened (its size is kept for
    // the next run when the game ends).
    bool was_resized_by_hand() const { return resized_by_hand; }

    // The scaling the play picture uses; the video settings screen sets it.
    Scaling get_scaling() const { return scaling; }
    void set_scaling(Scaling s) { scaling = s; }

    // How fast frames are shown; the video settings screen sets it. Turning
    // the limit off or on sets the window again (vsync is asked for when a
    // window is set).
    Frame_Limit get_frame_limit() const { return pacer.get_limit(); }
    void set_frame_limit(Frame_Limit limit);
    const Frame_Pacer& get_pacer() const { return pacer; }

private:
    String title = game_identity().name;
    bool mouse_hidden = false;
    bool fullscreen = false;
    bool resized_by_hand = false;
    bool pause_on_focus_loss = true;
    Point2i desktop{0, 0};
    Point2i windowed_size{0, 0};
    Scaling scaling = Scaling::whole_pixels;
    Frame_Pacer pacer;
};

Window& get_Window();

}  // namespace Varno
