// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// OpenGL with no window: an EGL context on Mesa's surfaceless platform
// drawing into an off-screen buffer, so a picture of the game can be made
// where there is no display (CI, a build machine). Draws exactly as the
// window does; frames are kept, never shown.
#pragma once

#include "engine/video/gl_video.h"

namespace Varno {

class Offscreen_Gl_Video : public Gl_Video {
public:
    ~Offscreen_Gl_Video() override;
    bool start(String& error) override;
    void stop() override;
    std::optional<Point2i> desktop_size() const override { return Point2i(0, 0); }
    bool set_video_mode(int width, int height, bool fullscreen, Point2i& size) override;
    void set_caption(const String&) override {}
    void show_cursor(bool) override {}
    void swap_buffers() override;

protected:
    void* gl_function(const char* name) override;

private:
    void* display = nullptr;  // EGLDisplay
    void* config = nullptr;   // EGLConfig
    void* context = nullptr;  // EGLContext
    void* surface = nullptr;  // EGLSurface
};

}  // namespace Varno
