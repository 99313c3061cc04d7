// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 2D drawing. A 2D view maps a camera rectangle (any units) onto a viewport
// rectangle in window pixels (top-left origin, y down); drawing is clipped to
// the viewport. Textures are applied by id or by Texture; quadrilaterals with
// a lent material apply the material's texture for themselves.
#pragma once

#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/video/renderables.h"
#include "engine/core/resources.h"
#include "engine/video/static_layer.h"
#include "engine/video/textures.h"
#include "engine/core/types.h"

namespace Varno {

// The mapping of one 2D view; `viewport` is where the camera lands in
// pixels, after any letterboxing for keep-aspect.
struct View_2D {
    Rect2f camera{{0, 0}, {1, 1}};
    Rect2f viewport{{0, 0}, {1, 1}};

    static View_2D make(const Rect2f& camera, const Rect2f& viewport, bool keep_aspect);
    Point2f to_pixels(const Point2f& p) const;
    Point2f from_pixels(const Point2f& pixel) const;
};

// A recorded texture, kept as its id and read as its name (empty when
// untextured), so recording a draw copies no string.
class Texture_Name {
public:
    Texture_Name() = default;
    explicit Texture_Name(Texture_ID id_) : id(id_) {}
    const String& str() const { return id ? texture_name_of(id) : none(); }
    operator const String&() const { return str(); }
    bool empty() const { return str().empty(); }
    friend bool operator==(const Texture_Name& a, const String& b) { return a.str() == b; }
    friend bool operator==(const Texture_Name& a, const char* b) { return a.str() == b; }
    friend bool operator!=(const Texture_Name& a, const String& b) { return !(a == b); }
    friend bool operator!=(const Texture_Name& a, const char* b) { return !(a == b); }
    friend std::ostream& operator<<(std::ostream& out, const Texture_Name& t) { return out << t.str(); }

private:
    static const String& none() {
        static const String empty;
        return empty;
    }
    Texture_ID id = 0;
};

// One draw as the video saw it. Positions are window pixels after the view
// and the transform, in vertex order; the colour is the vertex or material
// colour times the current colour. Text draws carry the line and the font.
struct Draw_Record {
    Texture_Name texture;  // empty when untextured
    std::array<Point2f, 4> corners;
    std::array<Point2f, 4> texture_coordinates;
    std::array<Color, 4> colors;
    Color color;  // the first vertex's
    Rect2f camera;
    Rect2f viewport;
    String text;
    String font;
    bool additive = false;  // added to the picture (lights)

    // The smallest rectangle around the corners: where it shows.
    Rect2f window_box() const {
        Rect2f box{corners[0], corners[0]};
        for (const Point2f& p : corners) box.take_in(p);
        return box;
    }
};

class Video {
public:
    // The default text and font of a quad: one empty string, not a new one a
    // call.
    static const String& no_string() {
        static const String empty;
        return empty;
    }

    // The whole window, in pixels.
    void set_2d();
    // A virtual window over the whole window; keep_aspect letterboxes it
    // centred.
    void set_2d(const Rect2f& camera, bool keep_aspect);
    void set_2d_view(const Rect2f& camera, const Rect2f& viewport_pixels, bool keep_aspect);
    const View_2D& get_view() const { return view; }
    // Puts back a view taken with get_view, exactly as it was.
    void set_view(const View_2D& view_) { view = view_; }

    void set_color(const Color& color);
    const Color& get_color() const { return current_color; }
    // Quads from now on are added to the picture, each colour times its
    // alpha (a light), rather than laid over it; off by default.
    void set_additive(bool on) { additive = on; }
    bool get_additive() const { return additive; }
    void set_clear_color(const Color& color);
    const Color& get_clear_color() const { return clear_color; }

    void apply_texture(const Texture& texture);
    void apply_texture(Texture_ID id);
    void unapply_texture();
    Texture_ID get_applied_texture() const { return applied; }

    // The transform, applied to positions before the 2D view.
    void push_world_stack();
    void pop_world_stack();  // an extra pop is ignored
    void set_world_scale(const Vector3f& scale);
    void set_world_translate(const Vector3f& offset);

    void render(const Renderable& renderable) { renderable.render(); }

    // Clears the frame to the clear colour (the frame loop does this).
    void clear();

    // The drawing primitive everything ends in: four vertices in the current
    // view and transform; an empty texture name draws untextured, a null one
    // uses the applied texture.
    void draw_quad(const std::array<Point2f, 4>& position, const std::array<Point2f, 4>& texture_coordinate,
                   const std::array<Color, 4>& color, const String* texture_name, const String& text = no_string(),
                   const String& font = no_string());
    // The same with the texture by handle: null draws untextured.
    void draw_quad(const std::array<Point2f, 4>& position, const std::array<Point2f, 4>& texture_coordinate,
                   const std::array<Color, 4>& color, Texture* texture);
    // The cells of a static layer in `span`, in the current view, transform
    // and colour: the same quads as drawing them one by one, in the same
    // order, handed to the backend as one draw where it can take that.
    void draw_layer(const Static_Layer& layer, const Cell_Span& span);
    // The texture a material names (null: none), or with no material the
    // applied one (null: none applied).
    Texture* texture_for(const Material* material) const;
    // A line of text in a box, in an open TTF font (null: none could be
    // opened).
    void draw_text_quad(const std::array<Point2f, 4>& position, void* ttf_font, const Color& color, const String& text,
                        const String& font);

    // This frame's picture scrolls with a world: window pixel p shows its
    // pixel p + offset (see Video_Backend::set_frame_scroll).
    void set_frame_scroll(const Point2i& offset);

    // Pixel position of a point under the current view and transform.
    Point2f to_pixels(const Point2f& p) const;

private:
    struct Affine {
        float sx = 1, sy = 1, tx = 0, ty = 0;
    };
    View_2D view;
    Color current_color;
    Color clear_color = Color(1, 0, 0, 0);
    Texture_ID applied = 0;
    bool additive = false;
    Affine transform;
    // The end of every draw_quad: the corners to pixels, the colours times
    // the current colour, handed to the backend.
    void send_quad(const std::array<Point2f, 4>& position, const std::array<Point2f, 4>& texture_coordinate,
                   const std::array<Color, 4>& color, Texture* texture, const String& text, const String& font);
    std::vector<Affine> transform_stack;
};

Video& get_Video();

// Drawing code that changes the 2D view for its own part of the picture holds
// one of these, so the caller's view is back when it returns.
class Scoped_View_2D {
public:
    explicit Scoped_View_2D(Video& video_ = get_Video()) : video(video_), saved(video_.get_view()) {}
    ~Scoped_View_2D() { video.set_view(saved); }
    Scoped_View_2D(const Scoped_View_2D&) = delete;
    Scoped_View_2D& operator=(const Scoped_View_2D&) = delete;

private:
    Video& video;
    View_2D saved;
};

// Writes the frame being drawn (the back buffer, before the swap) as PNG.
// False when there is no picture to read (a recording) or the file fails.
bool save_screenshot(const String& path);

}  // namespace Varno
