/*
 * Keeps the one game window, its OpenGL context and the current screen size. Opening, resizing and
 * switching to full screen go through set_video_mode, which brings SDL's video up on first need,
 * sets the mode and then applies the stored title and cursor state. Headless runs take a short
 * path that records the size and mode without touching SDL, and title, cursor and buffer calls
 * reach SDL only once a window is open.
 */
#include "engine/window.h"

#include <GL/gl.h>

#include <array>

#include "SDL.h"
#include "engine/backend.h"
#include "engine/resources.h"

namespace Varno {

Point2i Window::g_screen_size{1280, 720};

namespace {

// Room left on the desktop for panels and the title bar.
constexpr int desktop_panel_room = 48;
// Widest first, because default_size returns the first entry that fits; entry 1 also serves when
// the desktop size is unknown.
constexpr std::array<Point2i, 4> window_sizes{{{1366, 768}, {1280, 720}, {1024, 576}, {800, 450}}};

String& title_text() {
    static String title = "Pelmora";
    return title;
}

bool gl_window_open = false;

}  // namespace

namespace Backend {
bool gl_ready() { return gl_window_open && !headless(); }
}  // namespace Backend

Window& get_Window() {
    static Window window;
    return window;
}

void Window::set_title(const String& title) {
    title_text() = title;
    if (Backend::gl_ready()) SDL_WM_SetCaption(title.c_str(), title.c_str());
}

const String& Window::get_title() { return title_text(); }

void Window::mouse_hide(bool hide) {
    mouse_hidden = hide;
    if (Backend::gl_ready()) SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

Point2i Window::default_size(const Point2i& desktop) {
    // A 1280 x 720 desktop gets 1024 x 576: 1366 is too wide, 720 + 48 = 768 is too tall, and 576
    // + 48 = 624 fits.
    if (desktop.x <= 0 || desktop.y <= 0) return window_sizes[1];
    for (const Point2i& size : window_sizes)
        if (size.x <= desktop.x && size.y + desktop_panel_room <= desktop.y) return size;
    return window_sizes.back();
}

bool Window::set_video_mode(int width, int height, bool fullscreen_) {
    if (width <= 0 || height <= 0) return false;
    if (Backend::headless()) {
        g_screen_size = Point2i(width, height);
        fullscreen = fullscreen_;
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

    // SDL reads these attributes when it sets the mode, so they must come before SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    const Uint32 flags = SDL_OPENGL | (fullscreen_ ? SDL_FULLSCREEN : SDL_RESIZABLE);
    // The context may not survive the mode change: GL objects are made
    // again on their next use.
    if (open) {
        get_Textures().forget_gl_objects();
        get_Fonts().forget_gl_objects();
    }
    SDL_Surface* surface = SDL_SetVideoMode(width, height, 0, flags);
    if (!surface) return false;
    open = true;
    gl_window_open = true;
    fullscreen = fullscreen_;
    // The surface's own size is kept, since it can differ from the one asked for.
    g_screen_size = Point2i(surface->w, surface->h);
    SDL_WM_SetCaption(title_text().c_str(), title_text().c_str());
    SDL_ShowCursor(mouse_hidden ? SDL_DISABLE : SDL_ENABLE);
    Backend::init_gl_state();
    return true;
}

void Window::on_resize(int width, int height) {
    // Compared before set_video_mode overwrites g_screen_size; afterwards a real change would look
    // like none.
    if (width > 0 && height > 0 && Point2i(width, height) != g_screen_size) resized_by_hand = true;
    if (Backend::headless()) {
        if (width > 0 && height > 0) g_screen_size = Point2i(width, height);
        return;
    }
    set_video_mode(width, height, fullscreen);
}

void Window::swap_buffers() {
    if (Backend::gl_ready()) SDL_GL_SwapBuffers();
}

}  // namespace Varno
