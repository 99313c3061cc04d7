// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the video front (video.h) asks of the platform: a window to draw in,
// quads in window pixels, a frame to show. Two implementations: OpenGL in a
// real window (gl_video.h) and a recording of the draws (recording_video.h).
#pragma once

#include <array>
#include <optional>

#include "engine/video/static_layer.h"
#include "engine/core/types.h"

namespace Varno {

class Texture;
struct View_2D;

// One quad as the front hands it over: corners in window pixels, colours
// already multiplied by the current colour. A null texture draws untextured.
struct Quad_Draw {
    const std::array<Point2f, 4>& corners;
    const std::array<Point2f, 4>& texture_coordinates;
    const std::array<Color, 4>& colors;
    Texture* texture;
    const View_2D& view;
    const String& text;  // text draws: the line and its font
    const String& font;
    // Added to what is there (lights) rather than laid over it.
    bool additive = false;
};

// A static layer's cells in `span` (already clipped to its grid): layer
// coordinates times `scale`, moved by `offset`, are window pixels; drawn
// clipped to the view's viewport, in the current colour when it is white.
struct Layer_Draw {
    const Static_Layer& layer;
    Cell_Span span;
    int scale;
    Point2i offset;
    const View_2D& view;
};

class Video_Backend {
public:
    virtual ~Video_Backend() = default;

    // Starts the platform's video (and with it SDL); false with a reason when
    // it cannot. stop() ends it again.
    virtual bool start(String& error) = 0;
    virtual void stop() = 0;
    // The desktop a window opens on ((0, 0) when unknown); none when there
    // is no window to open.
    virtual std::optional<Point2i> desktop_size() const = 0;

    // Opens or changes the window; `size` gets the size it has. False when
    // the mode could not be set (the old one then stays).
    virtual bool set_video_mode(int width, int height, bool fullscreen, Point2i& size) = 0;
    // Whether the windows set from now on ask the swap to wait for the
    // display's refresh (it may not).
    virtual void request_vsync(bool) {}
    // The display's refresh rate in Hz; 0 when it cannot be known.
    virtual double refresh_rate() const { return 0; }
    // A real window with a GL context is open.
    virtual bool window_open() const = 0;
    // The window's size in the display's points ((0, 0) without a window):
    // fewer than its pixels on a high-DPI display.
    virtual Point2i window_points() const { return Point2i(0, 0); }
    // The window's drawing size in pixels as it is now ((0, 0) without one).
    virtual Point2i window_pixels() const { return Point2i(0, 0); }
    virtual void set_caption(const String& title) = 0;
    virtual void show_cursor(bool show) = 0;
    // Puts the pointer at a pixel of the window.
    virtual void warp_mouse(const Point2i&) {}

    // A frame is about to be drawn.
    virtual void begin_frame() = 0;
    virtual void clear(const Color& color, const Point2i& screen) = 0;
    virtual void draw_quad(const Quad_Draw& quad) = 0;
    // Draws a layer from a copy the backend keeps; false when it keeps none
    // (the front then sends the quads one by one).
    virtual bool draw_layer(const Layer_Draw&) { return false; }
    // A line of text in an open TTF font (null when none could be opened);
    // the quad is the line's box, drawn white-on-clear and tinted.
    virtual void draw_text(const Quad_Draw& quad, void* ttf_font) = 0;
    // What the frame draws scrolls with a world: window pixel p shows the
    // world's pixel p + offset. A backend may then copy what still shows
    // from the frame before rather than draw it again. For this frame only.
    virtual void set_frame_scroll(const Point2i&) {}
    virtual void swap_buffers() = 0;
    // Writes the frame being drawn as PNG; false when there is no picture.
    virtual bool save_screenshot(const String& path, const Point2i& screen) = 0;

    // The GL object of a texture is no longer wanted (0 is ignored).
    virtual void release_texture(unsigned int gl_name) = 0;
    // The shared picture atlas goes (every texture's place in it is
    // forgotten too).
    virtual void forget_atlas() {}
    // Text kept for reuse goes (after a lost context, or a font reload).
    virtual void forget_text() = 0;
};

}  // namespace Varno
