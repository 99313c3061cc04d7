// Drawing with OpenGL in the SDL window: every quad in window pixels, the
// view's viewport as a scissor; textures and rendered lines of text are made
// into GL objects on first use.
#pragma once

#include <list>

#include "engine/video_backend.h"

namespace Varno {

class Gl_Video : public Video_Backend {
public:
    bool start(String& error) override;
    void stop() override;
    std::optional<Point2i> desktop_size() const override;
    bool set_video_mode(int width, int height, bool fullscreen, Point2i& size) override;
    void request_vsync(bool on) override { vsync = on; }
    double refresh_rate() const override;
    bool window_open() const override { return open; }
    void set_caption(const String& title) override;
    void show_cursor(bool show) override;

    void begin_frame() override {}
    void clear(const Color& color, const Point2i& screen) override;
    void draw_quad(const Quad_Draw& quad) override;
    void draw_text(const Quad_Draw& quad, void* ttf_font) override;
    void swap_buffers() override;
    bool save_screenshot(const String& path, const Point2i& screen) override;

    void release_texture(unsigned int gl_name) override;
    void forget_text() override;

private:
    // Makes sure a texture's GL object exists; 0 when there is no window.
    unsigned int texture_object(Texture& texture);
    unsigned int text_object(void* ttf_font, const String& font_name, const String& line);

    struct Cached_Text {
        String key;
        unsigned int gl_name = 0;
    };
    bool open = false;
    bool vsync = true;
    std::list<Cached_Text> text_cache;  // most recently used first
};

}  // namespace Varno
