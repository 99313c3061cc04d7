// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/offscreen_gl_video.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include "SDL.h"
#include "engine/platform/process.h"

namespace Varno {
namespace {

// Makes an OpenGL context that needs no display and draws into an EGL pbuffer. start() brings up
// SDL, then the EGL display, configuration and context, each needing the one before;
// set_video_mode() then makes the pbuffer and the context current, so GL calls have to wait for
// it. The four handles are the shared state: null means not made, and stop() releases what is
// there and sets them back to null.
String egl_error(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return String(what) + " (EGL error " + code + ")";
}

}  // namespace

Offscreen_Gl_Video::~Offscreen_Gl_Video() { stop(); }

bool Offscreen_Gl_Video::start(String& error) {
    // SDL still reads images and fonts and counts time; it needs no video.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE) != 0) {
        error = String("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    const auto get_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d =
        get_display ? get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        error = egl_error("no off-screen OpenGL: Mesa's surfaceless EGL platform is not available");
        return false;
    }
    // Kept before the later steps, so that stop() after their failure finds a display to
    // terminate; with a null one it returns at once.
    display = d;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig c = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is tested too.
    // The API is bound first because eglCreateContext makes a context for the bound one, which is
    // OpenGL ES by default.
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(d, attributes, &c, 1, &count) || count < 1) {
        error = egl_error("no off-screen OpenGL configuration");
        stop();
        return false;
    }
    config = c;
    // The default context is a compatibility one, as the window's is.
    EGLContext x = eglCreateContext(d, c, EGL_NO_CONTEXT, nullptr);
    if (x == EGL_NO_CONTEXT) {
        error = egl_error("cannot make an off-screen OpenGL context");
        stop();
        return false;
    }
    context = x;
    // The GL driver is loaded now; sanitizer builds keep it so.
    Process::keep_libraries_loaded();
    return true;
}

void Offscreen_Gl_Video::stop() {
    // The destructor comes here again after an explicit stop(); the null display keeps SDL_Quit
    // from running twice.
    if (!display) return;
    EGLDisplay d = display;
    // EGL puts off destroying a surface or context while it is current, so both are let go first.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface) eglDestroySurface(d, surface);
    if (context) eglDestroyContext(d, context);
    eglTerminate(d);
    display = config = context = surface = nullptr;
    SDL_Quit();
}

bool Offscreen_Gl_Video::set_video_mode(int width, int height, bool, Point2i& size) {
    if (!display || !context || width <= 0 || height <= 0) return false;
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface fresh = eglCreatePbufferSurface(display, config, attributes);
    if (fresh == EGL_NO_SURFACE) return false;
    // The old surface is destroyed only after the new one is current, so a failure here leaves the
    // earlier surface and its handle in place.
    if (!eglMakeCurrent(display, fresh, fresh, context)) {
        eglDestroySurface(display, fresh);
        return false;
    }
    if (surface) eglDestroySurface(display, surface);
    surface = fresh;
    size = Point2i(width, height);
    context_ready(size);
    return true;
}

void Offscreen_Gl_Video::swap_buffers() {
    // Nothing is shown; the frame stays to be read.
    if (!display) return;
    finish_frame();
    // With no swap to end the frame, this waits until GL has carried out all its commands.
    glFinish();
}

void* Offscreen_Gl_Video::gl_function(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace Varno
