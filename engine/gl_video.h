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
// kept frame's are cleared and drawn again under a scissor. Without them
// frames go straight to the window.
//
// A static layer (the room's cells) is kept whole in a vertex buffer object
// (client arrays where there are none), made again only when the layer is
// rebuilt or the atlas goes; a frame draws the runs of it in view as one
// step, moved by whole pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "SDL.h"
#include "engine/identity.h"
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
    // Of the frames finished, how many were drawn again in part only.
    int partial_frames() const { return partial_count; }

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

    struct Cached_Text {
        String key;
        unsigned int gl_name = 0;
    };
    Point2i drawable_size() const;
    void set_window_icon();
    SDL_Window* make_window(bool fullscreen, int display, int width, int height) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    String caption = game_identity().name;
    bool open = false;
    bool vsync = true;
    bool is_fullscreen = false;
    std::list<Cached_Text> text_cache;  // most recently used first

    struct Batch_Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Scissor {
        int x = 0, y = 0, top = 0, w = 0, h = 0;  // y from the bottom, top from the top
        bool operator==(const Scissor&) const = default;
    };
    // What a frame is made of, in order: clears, runs of quads with one
    // texture and scissor, and the parts of static layers in view.
    struct Step {
        bool clear = false;
        Color clear_color;
        Point2i screen{0, 0};
        unsigned int texture = 0;
        Scissor scissor;
        bool additive = false;  // blended by adding (lights)
        int first = 0, count = 0;
        // A layer's step (layer != 0): its copy moved by `offset`, drawn as
        // the runs layer_firsts/layer_counts[runs_first, + runs_count).
        std::uint64_t layer = 0, generation = 0;
        int scale = 0;
        Point2i offset{0, 0};
        Cell_Span span;
        int runs_first = 0, runs_count = 0;
        // The layer itself, for drawing again in part (this frame only).
        const Static_Layer* source = nullptr;
        // The pixels it may change (x0, y0, x1, y1 from the top left, ends
        // excluded) and a hash of all it draws, for steps that carry no
        // vertices of their own.
        std::array<int, 4> bounds{0, 0, 0, 0};
        std::uint64_t hash = 0;
        bool operator==(const Step&) const = default;
    };
    std::vector<Batch_Vertex> vertices;
    std::vector<Step> steps;
    std::vector<int> layer_firsts, layer_counts;
    std::size_t steps_drawn = 0;  // of this frame's steps, sent to GL already
    // A texture was made, changed or deleted since the last frame ended.
    bool textures_changed = false;

    // The frame's own framebuffer, and what the last frame drawn in it was.
    struct Frame_Target {
        unsigned int framebuffer = 0, texture = 0;
        Point2i size{0, 0};
        bool kept = false;  // holds the picture of kept_steps and kept_vertices
        void (*gen_framebuffers)(int, unsigned int*) = nullptr;
        void (*delete_framebuffers)(int, const unsigned int*) = nullptr;
        void (*bind_framebuffer)(unsigned int, unsigned int) = nullptr;
        void (*framebuffer_texture_2d)(unsigned int, unsigned int, unsigned int, unsigned int, int) = nullptr;
        unsigned int (*check_framebuffer_status)(unsigned int) = nullptr;
        void (*blit_framebuffer)(int, int, int, int, int, int, int, int, unsigned int, unsigned int) = nullptr;
    } target;
    std::vector<Batch_Vertex> kept_vertices;
    std::vector<Step> kept_steps;
    void make_frame_target(const Point2i& size);
    void forget_frame_target();
    bool repeats_kept_frame() const;

    // Pixels x0 <= x < x1, y0 <= y < y1, rows from the top of the frame.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        long area() const { return empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
    };
    // The damage grid. Every step is seen as pieces, each with the pixels
    // it may touch and a hash of what it draws: a run of quads gives one
    // piece per quad; any other kind of step needs only supply those two.
    struct Damage {
        int columns = 0, rows = 0;
        std::vector<std::uint64_t> tiles, kept_tiles;
        std::vector<unsigned char> black;  // the tile holds only black so far
        bool kept_valid = false;           // kept_tiles describe the kept frame
        std::vector<Box> quad_boxes;       // of every quad, the pixels it may touch
        std::vector<unsigned int> changed_textures;  // GL names made, changed or gone
        // The quads of the rectangles drawn again, and their draws: runs of
        // one texture and scissor, a layer's step (its index in the steps),
        // or a rectangle's clear (count 0).
        struct Run {
            Box scissor;
            unsigned int texture = 0;
            int first = 0, count = 0;
            int layer_step = -1;  // its runs: first, count
            bool additive = false;
        };
        std::vector<Batch_Vertex> vertices;
        std::vector<Run> runs;
    } damage;
    bool partial_redraw = true;
    int partial_count = 0;
    // The blend adds (lights) rather than lays over; off between frames.
    bool blending_added = false;
    void set_added_blend(bool on);
    void texture_changed(unsigned int gl_name);
    // Fills damage.tiles for the gathered frame; false when it is not one
    // the grid can describe.
    bool hash_tiles();
    // Adds a piece drawn over `box` (within the frame and its scissor) to
    // the tiles it touches; a black one leaves tiles of only black alone.
    void damage_piece(const Box& box, std::uint64_t hash, bool black);
    // The rectangles to draw again; false when the whole frame should be.
    bool damaged_rectangles(std::vector<Box>& out) const;
    void draw_rectangles(const std::vector<Box>& boxes);

    // The atlas: pictures packed in shelves, each with a one-pixel border
    // that repeats its edge, as a texture's own edge clamps.
    struct Atlas {
        unsigned int gl_name = 0;
        int shelf_x = 0, shelf_y = 0, shelf_height = 0;
        std::array<Point2f, 4> white;  // texture coordinates of the white patch
    } atlas;
    bool make_atlas();
    // Where a point of a picture placed in the atlas lies in the atlas.
    static Point2f in_atlas(const Texture& texture, const Point2f& p);

    // A static layer as GL keeps it: the quads in pixels at one scale, with
    // the texture coordinates of where their pictures are (the atlas).
    struct Layer_Copy {
        std::uint64_t layer = 0, generation = 0;
        int scale = 0;
        // False when its quads need more than one texture: it then goes
        // quad by quad.
        bool usable = false;
        unsigned int texture = 0;
        // A layer in one colour (the room's cells are all white) keeps no
        // colour per vertex: x, y, u, v, then r, g, b, a only when mixed.
        bool one_color = false;
        Color color;
        int floats_per_vertex = 8;
        unsigned int buffer = 0;     // 0: the client array below
        std::vector<float> vertices;  // without buffer objects
        std::uint64_t last_drawn = 0;
    };
    std::vector<Layer_Copy> layer_copies;  // a few; the least recently drawn goes
    std::uint64_t layer_draws = 0;
    struct Buffer_Functions {
        void (*gen)(int, unsigned int*) = nullptr;
        void (*remove)(int, const unsigned int*) = nullptr;
        void (*bind)(unsigned int, unsigned int) = nullptr;
        void (*data)(unsigned int, std::ptrdiff_t, const void*, unsigned int) = nullptr;
        void (*sub_data)(unsigned int, std::ptrdiff_t, std::ptrdiff_t, const void*) = nullptr;
        void (*multi_draw)(unsigned int, const int*, const int*, int) = nullptr;
    } buffers;
    void look_up_buffer_functions();
    // The layer's copy at this scale, made or made again as needed; null
    // when it cannot be drawn from one.
    const Layer_Copy* layer_copy(const Static_Layer& layer, int scale);
    void forget_layer_copies();
    // Draws a layer's step, then points the arrays at `after` again.
    void draw_layer_step(const Step& step, const std::vector<Batch_Vertex>& after, int runs_first, int runs_count);
    bool atlas_space(int w, int h, int& x, int& y);

    // Which texels of each atlas picture are not fully clear, and for the
    // texel rectangles quads have shown of it, the part of each that is
    // (x0, y0, x1, y1; empty when all of it is clear).
    struct Coverage {
        int w = 0, h = 0;
        std::vector<bool> seen;
        std::unordered_map<std::uint64_t, std::array<int, 4>> parts;
    };
    std::unordered_map<const Texture*, Coverage> coverage;
    // Shrinks a quad drawn straight over a rectangle of a picture to the
    // part of it that is not clear, a texel of margin kept; false when all
    // of it is clear (the quad would change no pixel).
    bool trim_to_seen(const Texture& texture, std::array<Point2f, 4>& corners, std::array<Point2f, 4>& uv);
};

}  // namespace Varno
