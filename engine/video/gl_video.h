// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing with OpenGL in the SDL window: every quad in window pixels, the
// view's viewport as a scissor; textures and rendered lines of text are made
// into GL objects on first use. Quads are gathered in draw order and sent as
// vertex arrays, one draw for each run of quads with the same texture and
// scissor; small pictures share one atlas texture (and untextured quads use
// a white patch of it), so most of a frame is a handful of runs.
//
// Where the driver has framebuffer objects the frame is drawn into one and
// copied to the window: a frame whose draws, clears and textures are those of
// the frame before (the logic steps at 33 Hz, the display runs faster) is not
// drawn again, only copied. Otherwise only the parts of the window where
// something changed are drawn again: the window is cut in tiles, each with a
// hash of everything drawn over it, and tiles whose hash differs from the
// kept frame's are cleared and drawn again under a scissor. A frame that
// says it scrolled (set_frame_scroll) is planned against the kept one moved
// by as much: the kept picture is copied, moved, into a second framebuffer
// and only the tiles that differ there are drawn. Without framebuffer
// objects frames go straight to the window.
//
// A static layer (the room's cells) is kept whole in a vertex buffer object
// (client arrays where there are none), made again only when the layer is
// rebuilt or the atlas goes; a frame draws the runs of it in view as one
// step, moved by whole pixels.
//
// Each of these is a class of its own under engine/video/ (the atlas, the
// batcher, the damage grid, the layer copies, the text cache, the pictures
// read back); this class holds the window and the frame's own framebuffer
// and puts them together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SDL.h"
#include "engine/core/identity.h"
#include "engine/video/atlas.h"
#include "engine/video/batcher.h"
#include "engine/video/damage_grid.h"
#include "engine/video/layer_cache.h"
#include "engine/video/text_cache.h"
#include "engine/video/video_backend.h"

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
    Point2i window_points() const override;
    Point2i window_pixels() const override { return window ? drawable_size() : Point2i(0, 0); }
    void set_caption(const String& title) override;
    void show_cursor(bool show) override;
    void warp_mouse(const Point2i& pixel) override;

    void begin_frame() override {}
    void clear(const Color& color, const Point2i& screen) override;
    void draw_quad(const Quad_Draw& quad) override;
    bool draw_layer(const Layer_Draw& layer) override;
    void draw_text(const Quad_Draw& quad, void* ttf_font) override;
    void swap_buffers() override;
    bool save_screenshot(const String& path, const Point2i& screen) override;

    void release_texture(unsigned int gl_name) override;
    void forget_atlas() override;
    void forget_text() override;

    // Whether frames may be drawn only where they changed (on by default;
    // tests compare it with whole frames).
    void set_partial_redraw(bool on) { partial_redraw = on; }
    // The last frame finished, as tight RGBA rows from the top; empty when
    // there is none to read.
    std::vector<unsigned char> read_frame(const Point2i& screen);
    // Of the frames finished, how many were drawn again in part only; of
    // those, how many were the frame before scrolled, its picture copied.
    int partial_frames() const { return partial_count; }
    int scrolled_frames() const { return scrolled_count; }
    void set_frame_scroll(const Point2i& offset) override { frame_scroll = offset; }

protected:
    // A GL context of this size is current: the drawing state is set up and
    // drawing starts (for backends that make their context another way).
    void context_ready(const Point2i& size);
    // Sends what was gathered.
    void flush();
    // Ends the frame: draws it unless it repeats the one before, and puts
    // it where the swap shows it.
    void finish_frame();
    // A GL function beyond OpenGL 1.1 by name; null when the driver has none.
    virtual void* gl_function(const char* name);

private:
    // Makes sure a texture's GL object exists; 0 when there is no window.
    unsigned int texture_object(Texture& texture);
    // Puts the texture's picture in the atlas if it fits; false when not.
    bool place_in_atlas(Texture& texture);
    unsigned int text_object(void* ttf_font, const String& font_name, const String& line);
    // Adds a quad to the frame's batch: texture coordinates `uv` index
    // `gl_texture`; 0 draws untextured.
    void add_quad(const Quad_Draw& quad, unsigned int gl_texture, const std::array<Point2f, 4>& uv);

    Point2i drawable_size() const;
    void set_window_icon();
    SDL_Window* make_window(bool fullscreen, int display, int width, int height) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    String caption = game_identity().name;
    bool open = false;
    bool vsync = true;
    bool is_fullscreen = false;

    Gl_Atlas atlas{[this](unsigned int name) { texture_changed(name); }};
    Gl_Batcher batch;
    Damage_Grid damage;
    Gl_Layer_Cache layers;
    Gl_Text_Cache texts;
    // A texture was made, changed or deleted since the last frame ended.
    bool textures_changed = false;

    // The frame's own framebuffer, and what the last frame drawn in it was.
    struct Frame_Target {
        unsigned int framebuffer = 0, texture = 0;
        Point2i size{0, 0};
        bool kept = false;  // holds the picture of the batcher's kept frame
        void (*gen_framebuffers)(int, unsigned int*) = nullptr;
        void (*delete_framebuffers)(int, const unsigned int*) = nullptr;
        void (*bind_framebuffer)(unsigned int, unsigned int) = nullptr;
        void (*framebuffer_texture_2d)(unsigned int, unsigned int, unsigned int, unsigned int, int) = nullptr;
        unsigned int (*check_framebuffer_status)(unsigned int) = nullptr;
        void (*blit_framebuffer)(int, int, int, int, int, int, int, int, unsigned int, unsigned int) = nullptr;
    } target;
    void make_frame_target(const Point2i& size);
    void forget_frame_target();
    // A framebuffer over a texture of this size, through `t`'s functions.
    static bool make_framebuffer(const Frame_Target& t, const Point2i& size, unsigned int& framebuffer,
                                 unsigned int& texture);
    // A second framebuffer of the target's size, made when first needed:
    // a scrolled frame is the kept one copied into it, moved.
    struct Spare_Target {
        unsigned int framebuffer = 0, texture = 0;
    } spare;
    bool make_spare();
    // Whether the layer's step covers every pixel of the box with opaque
    // texels (the damage grid leaves what it hides out).
    bool layer_hides(const Step& layer, const Box& box) const;
    // Which texels are opaque, of the textures made from a picture of
    // their own (the atlas keeps its own).
    std::unordered_map<unsigned int, Opacity> texture_opacity;
    bool copy_shifted(const Point2i& shift);
    Point2i frame_scroll{0, 0};
    int scrolled_count = 0;
    // With the identity's redraw check variable set, every frame drawn in
    // part is drawn whole as well and the two compared; stop() reports.
    bool check_redraws = false;
    String redraw_check_folder;  // where the first pair that differs is kept
    struct {
        int frames = 0, scrolled = 0, differing = 0, scrolled_differing = 0;
    } checks;
    void check_against_whole();

    bool partial_redraw = true;
    int partial_count = 0;
    void texture_changed(unsigned int gl_name);
    bool make_atlas();
    // The layer's copy at this scale, made or made again as needed; null
    // when it cannot be drawn from one.
    const Gl_Layer_Cache::Copy* layer_copy(const Static_Layer& layer, int scale);
    void forget_layer_copies();
    // Draws the frame again where the damage grid planned it.
    void draw_rectangles(const std::vector<Box>& boxes);
    Gl_Batcher::Layer_Drawer layer_drawer();
};

}  // namespace Varno
