// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/video.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/window.h"

namespace Varno {
namespace {

// Multiplies channel by channel, alpha included. The constructor takes alpha first.
Color operator*(const Color& a, const Color& b) { return Color(a.a * b.a, a.r * b.r, a.g * b.g, a.b * b.b); }

// Reads the window size at the moment of the call. A view made from it keeps that copy, so after a
// resize the view must be set again.
Rect2f whole_window() { return {{0, 0}, {float(Window::g_screen_size.x), float(Window::g_screen_size.y)}}; }

}  // namespace

// The camera is stored as given, even with a negative width or height, so a flipped camera still
// mirrors the picture; only the viewport is changed to keep the aspect.
View_2D View_2D::make(const Rect2f& camera, const Rect2f& viewport, bool keep_aspect) {
    View_2D v;
    v.camera = camera;
    v.viewport = viewport;
    const float cw = camera.width(), ch = camera.height();
    const float vw = viewport.width(), vh = viewport.height();
    // With an empty camera or viewport there is no shape to fit, and the divisions below would be
    // by zero, so the viewport is left as it is.
    if (keep_aspect && cw != 0 && ch != 0 && vw > 0 && vh > 0) {
        // Fit the camera's shape inside the viewport, centred.
        // Multiply before dividing, in double, so whole-pixel boxes stay whole.
        const double acw = std::fabs(double(cw)), ach = std::fabs(double(ch));
        double w = vw, h = vh;
        // Compares the two shapes by cross-multiplying. A 4 by 3 camera in 1920 by 1080 gives 5760
        // > 4320, so the width shrinks to 1080 * 4 / 3 = 1440 with bars of 240 at each side. A 16
        // by 9 camera in 1024 by 768 gives 9216 < 12288, so the height becomes 576 with bars of
        // 96.
        if (double(vw) * ach > double(vh) * acw)
            w = double(vh) * acw / ach;
        else
            h = double(vw) * ach / acw;
        const float x0 = float(viewport.upper_left().x + (vw - w) / 2),
                    y0 = float(viewport.upper_left().y + (vh - h) / 2);
        v.viewport = {{x0, y0}, {x0 + float(w), y0 + float(h)}};
    }
    return v;
}

// Scales the distance from the camera's corner and adds it to the viewport's corner. A 320 by 240
// camera on a 640 by 480 viewport, both at the origin, takes (100, 50) to (200, 100). Nothing is
// clamped to the viewport.
Point2f View_2D::to_pixels(const Point2f& p) const {
    const float cw = camera.width(), ch = camera.height();
    const float vw = viewport.width(), vh = viewport.height();
    // A degenerate camera puts everything on its corner rather than at infinity.
    const float kx = cw != 0 ? vw / cw : 0, ky = ch != 0 ? vh / ch : 0;
    const Point2f& v0 = viewport.upper_left();
    const Point2f& c0 = camera.upper_left();
    return {v0.x + (p.x - c0.x) * kx, v0.y + (p.y - c0.y) * ky};
}

// The inverse of to_pixels while neither rectangle is degenerate; an empty viewport gives the
// camera's corner. A pixel in a letterbox bar gives a point outside the camera, so callers must
// test for that themselves.
Point2f View_2D::from_pixels(const Point2f& pixel) const {
    const float cw = camera.width(), ch = camera.height();
    const float vw = viewport.width(), vh = viewport.height();
    const float kx = vw != 0 ? cw / vw : 0, ky = vh != 0 ? ch / vh : 0;
    const Point2f& c0 = camera.upper_left();
    const Point2f& v0 = viewport.upper_left();
    return {c0.x + (pixel.x - v0.x) * kx, c0.y + (pixel.y - v0.y) * ky};
}

Video& get_Video() { return get_Engine().video; }

// Camera and viewport are the same rectangle, so one unit is one pixel.
void Video::set_2d() { set_2d_view(whole_window(), whole_window(), false); }

void Video::set_2d(const Rect2f& camera, bool keep_aspect) { set_2d_view(camera, whole_window(), keep_aspect); }

// Replaces the view only; the world transform stays in force and is still applied before it.
void Video::set_2d_view(const Rect2f& camera, const Rect2f& viewport_pixels, bool keep_aspect) {
    view = View_2D::make(camera, viewport_pixels, keep_aspect);
}

void Video::set_color(const Color& color) { current_color = color; }

void Video::set_clear_color(const Color& color) { clear_color = color; }

void Video::apply_texture(const Texture& texture) { applied = texture.get_id(); }

// Keeps the id rather than a pointer, so the applied texture survives Textures::reload(), which
// destroys the Texture objects.
void Video::apply_texture(Texture_ID id) { applied = id; }

void Video::unapply_texture() { applied = 0; }

// Saves a copy and leaves the current transform in force, so later scales and translations build
// on it until the matching pop.
void Video::push_world_stack() { transform_stack.push_back(transform); }

void Video::pop_world_stack() {
    if (transform_stack.empty()) return;
    transform = transform_stack.back();
    transform_stack.pop_back();
}

// Scales about the current origin, leaving the translation alone. The z part is ignored.
void Video::set_world_scale(const Vector3f& scale) {
    transform.sx *= scale.x;
    transform.sy *= scale.y;
}

// The offset is in the units already scaled, so order matters. Scale 2 then translate 10 takes 5
// to 5 * 2 + 20 = 30; translate 10 then scale 2 takes it to 5 * 2 + 10 = 20.
void Video::set_world_translate(const Vector3f& offset) {
    transform.tx += transform.sx * offset.x;
    transform.ty += transform.sy * offset.y;
}

Point2f Video::to_pixels(const Point2f& p) const {
    return view.to_pixels(Point2f(p.x * transform.sx + transform.tx, p.y * transform.sy + transform.ty));
}

// Dropping the transform and its stack keeps an unmatched push from leaking into the next frame.
// The view, current colour, applied texture and additive mode carry over.
void Video::clear() {
    transform = Affine();
    transform_stack.clear();
    get_Engine().video_backend().clear(clear_color, get_Engine().screen_size);
}

// Turns the name or applied id into a Texture for this one quad. The lookup can register a record
// and warn, so a bad name first shows up at drawing time.
void Video::draw_quad(const std::array<Point2f, 4>& position, const std::array<Point2f, 4>& texture_coordinate,
                      const std::array<Color, 4>& color, const String* texture_name, const String& text,
                      const String& font) {
    Texture* texture = nullptr;
    if (texture_name) {
        if (!texture_name->empty()) texture = &get_Textures()[*texture_name];
    } else if (applied != 0) {
        texture = &get_Textures()[applied];
    }
    send_quad(position, texture_coordinate, color, texture, text, font);
}

void Video::draw_quad(const std::array<Point2f, 4>& position, const std::array<Point2f, 4>& texture_coordinate,
                      const std::array<Color, 4>& color, Texture* texture) {
    send_quad(position, texture_coordinate, color, texture, no_string(), no_string());
}

// Repeats the arithmetic of Video::to_pixels, so a change to either mapping must be made in both,
// or quads and text will no longer line up.
void Video::send_quad(const std::array<Point2f, 4>& position, const std::array<Point2f, 4>& texture_coordinate,
                      const std::array<Color, 4>& color, Texture* texture, const String& text, const String& font) {
    // to_pixels for the four corners, the view's scale worked out once.
    const Point2f& c0 = view.camera.upper_left();
    const Point2f& v0 = view.viewport.upper_left();
    const float cw = view.camera.width(), ch = view.camera.height();
    const float kx = cw != 0 ? view.viewport.width() / cw : 0, ky = ch != 0 ? view.viewport.height() / ch : 0;
    std::array<Point2f, 4> pixels;
    std::array<Color, 4> colors;
    for (int i = 0; i < 4; ++i) {
        const Point2f p = position[i];
        const float x = p.x * transform.sx + transform.tx, y = p.y * transform.sy + transform.ty;
        pixels[i] = {v0.x + (x - c0.x) * kx, v0.y + (y - c0.y) * ky};
        colors[i] = color[i] * current_color;
    }
    // The draw holds references to the local arrays and to the view, so they are good only during
    // this call; a backend that batches or records must copy what it needs.
    get_Engine().video_backend().draw_quad({pixels, texture_coordinate, colors, texture, view, text, font, additive});
}

void Video::set_frame_scroll(const Point2i& offset) { get_Engine().video_backend().set_frame_scroll(offset); }

// Tries to hand the whole span over as one draw, and otherwise sends each quad through send_quad.
void Video::draw_layer(const Static_Layer& layer, const Cell_Span& span) {
    const Cell_Span s = layer.clip(span);
    if (s.empty()) return;
    // send_quad's mapping is v0 + (p * sx + tx - c0) * kx. With a view of
    // scale 1, a whole scale and offsets, and whole corners, every step of it
    // is exact (whole numbers below 2^24), so it is p * scale + offset
    // exactly, and the backend's copy, moved by whole pixels, lands on the
    // same pixels. Anything else goes quad by quad.
    const Point2f& c0 = view.camera.upper_left();
    const Point2f& v0 = view.viewport.upper_left();
    const float cw = view.camera.width(), ch = view.camera.height();
    const auto whole = [](float v) { return std::isfinite(v) && v == std::trunc(v); };
    // The whole mapping folded into one offset. With scale 2, translation 5, camera corner 100 and
    // viewport corner 0 it is -95, so layer x 60 lands on 120 - 95 = 25.
    const float ox = transform.tx - c0.x + v0.x, oy = transform.ty - c0.y + v0.y;
    // An upper bound on the size of every intermediate sum, whatever the signs; below 2^24 a float
    // holds each whole number exactly.
    const float reach = layer.whole_extent() * std::fabs(transform.sx) + std::fabs(transform.tx) +
                        std::fabs(transform.ty) + std::fabs(c0.x) + std::fabs(c0.y) + std::fabs(v0.x) + std::fabs(v0.y);
    // The zero tests must come before the divisions. Requiring a scale of at least 1 rules out
    // mirrored and shrunken layers, a negative extent rules out the copy, and the current colour
    // must be the default because the draw carries no tint.
    const bool by_whole_pixels = cw != 0 && ch != 0 && view.viewport.width() / cw == 1 &&
                                 view.viewport.height() / ch == 1 && transform.sx == transform.sy &&
                                 transform.sx >= 1 && whole(transform.sx) && whole(transform.tx) &&
                                 whole(transform.ty) && whole(c0.x) && whole(c0.y) && whole(v0.x) && whole(v0.y) &&
                                 layer.whole_extent() >= 0 && reach < 16777216.0f && current_color == Color();
    // The casts to int lose nothing, since the values were just shown to be whole and in range. A
    // backend may still decline by returning false, and then the loop below draws the span.
    if (by_whole_pixels &&
        get_Engine().video_backend().draw_layer({layer, s, int(transform.sx), Point2i(int(ox), int(oy)), view}))
        return;
    const auto& quads = layer.quads();
    // Columns run from x0 to x1 inclusive, while the quads of a run stop before last. Overlapping
    // quads depend on this order.
    for (int x = s.x0; x <= s.x1; ++x) {
        const auto [first, last] = layer.run(x, s.y0, s.y1);
        for (int i = first; i < last; ++i) {
            const Static_Layer::Quad& q = quads[std::size_t(i)];
            const Point2f a = q.upper_left, c = q.lower_right, ta = q.uv_upper_left, tc = q.uv_lower_right;
            // Two stored corners become four: upper left, lower left, lower right, upper right,
            // with texture coordinates in the same order. A quad with texture 0 is drawn
            // untextured, not with the applied texture.
            send_quad({a, Point2f(a.x, c.y), c, Point2f(c.x, a.y)}, {ta, Point2f(ta.x, tc.y), tc, Point2f(tc.x, ta.y)},
                      {q.color, q.color, q.color, q.color}, q.texture ? &get_Textures()[q.texture] : nullptr,
                      no_string(), no_string());
        }
    }
}

// A material without a texture hides the applied one instead of falling back to it.
Texture* Video::texture_for(const Material* material) const {
    if (material) {
        const std::optional<Texture_ID> id = material->get_Texture_ID();
        return id ? &get_Textures()[*id] : nullptr;
    }
    return applied != 0 ? &get_Textures()[applied] : nullptr;
}

// Resolves the name on first use and caches the id. Ids stay good across reloads, so the cache
// needs no reset there, whereas a cached Texture pointer would dangle.
std::optional<Texture_ID> Material::get_Texture_ID() const {
    if (texture.empty()) return std::nullopt;
    if (!texture_id_known) {
        texture_id = get_Textures()[texture].get_id();
        texture_id_known = true;
    }
    return texture_id;
}

// The box corners must come as upper left, lower left, lower right, upper right to match the fixed
// texture coordinates, or the line appears turned or mirrored. The additive flag is not passed, so
// it keeps its default of false.
void Video::draw_text_quad(const std::array<Point2f, 4>& position, void* ttf_font, const Color& color,
                           const String& text, const String& font) {
    static const std::array<Point2f, 4> tex{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    std::array<Point2f, 4> pixels;
    std::array<Color, 4> colors;
    for (int i = 0; i < 4; ++i) {
        pixels[i] = to_pixels(position[i]);
        colors[i] = color * current_color;
    }
    get_Engine().video_backend().draw_text({pixels, tex, colors, nullptr, view, text, font}, ttf_font);
}

// Renderables ---------------------------------------------------------------

template <>
void Quadrilateral<Vertex2f_Texture>::render() const {
    const std::array<Point2f, 4> p{a.position, b.position, c.position, d.position};
    const std::array<Point2f, 4> t{a.texture_coordinate, b.texture_coordinate, c.texture_coordinate,
                                   d.texture_coordinate};
    // Without a material the quad takes the default colour and, through texture_for, the applied
    // texture.
    const Color k = material ? material->get_Color() : Color();
    Video& video = get_Video();
    video.draw_quad(p, t, {k, k, k, k}, video.texture_for(material));
}

// The material's colour multiplies each vertex colour here, and send_quad then multiplies by the
// current colour.
template <>
void Quadrilateral<Vertex2f_Color>::render() const {
    const std::array<Point2f, 4> p{a.position, b.position, c.position, d.position};
    const Color k = material ? material->get_Color() : Color();
    const std::array<Color, 4> colors{a.color * k, b.color * k, c.color * k, d.color * k};
    // Coloured vertices draw untextured unless a material names a texture.
    Video& video = get_Video();
    video.draw_quad(p, {}, colors, material ? video.texture_for(material) : nullptr);
}

// Copies the vertices and the material, so the quad and its material may go away afterwards. The
// material's colour is fixed into the vertices now; changing the original later has no effect on
// the buffer.
void Vertex_Buffer::fax_Quadrilateral(const Quadrilateral<Vertex2f_Texture>& quad) {
    Stored s;
    s.position = {quad.a.position, quad.b.position, quad.c.position, quad.d.position};
    s.texture_coordinate = {quad.a.texture_coordinate, quad.b.texture_coordinate, quad.c.texture_coordinate,
                            quad.d.texture_coordinate};
    if (const Material* m = quad.get_Material()) {
        s.has_material = true;
        s.material = *m;
    }
    const Color k = s.has_material ? s.material.get_Color() : Color();
    s.color = {k, k, k, k};
    quads.push_back(s);
}

void Vertex_Buffer::fax_Quadrilateral(const Quadrilateral<Vertex2f_Color>& quad) {
    Stored s;
    s.position = {quad.a.position, quad.b.position, quad.c.position, quad.d.position};
    // Tells render() to leave this quad untextured when neither it nor the buffer has a material,
    // rather than give it the applied texture.
    s.per_vertex_color = true;
    if (const Material* m = quad.get_Material()) {
        s.has_material = true;
        s.material = *m;
    }
    const Color k = s.has_material ? s.material.get_Color() : Color();
    s.color = {quad.a.color * k, quad.b.color * k, quad.c.color * k, quad.d.color * k};
    quads.push_back(s);
}

// Draws the quads in the order they were added, under the view, transform and current colour in
// force now, not those at the time of adding.
void Vertex_Buffer::render() const {
    // The buffer's own material, if lent, stands in for quads without one.
    Video& video = get_Video();
    for (const Stored& s : quads) {
        const Material* m = s.has_material ? &s.material : material;
        // The quad's own material comes first, then the buffer's. With neither, a textured quad
        // uses the applied texture and a coloured one uses none.
        Texture* texture = m || !s.per_vertex_color ? video.texture_for(m) : nullptr;
        // Works on a copy so that repeated renders do not darken the stored colours. Only the
        // buffer's material is multiplied in here, since a quad's own was already applied when it
        // was added: a stored 0.5 under a buffer material of 0.5 draws as 0.25.
        std::array<Color, 4> colors = s.color;
        if (!s.has_material && material)
            for (Color& c : colors) c = c * material->get_Color();
        video.draw_quad(s.position, s.texture_coordinate, colors, texture);
    }
}

// Flipping swaps the u coordinates and leaves the corners alone, so the image keeps its place and
// vertex order. The name is passed by pointer, so an empty one draws a plain coloured quad instead
// of using the applied texture.
void render_image(const String& texture_name, const Point2f& upper_left, const Point2f& lower_right, bool hflip,
                  const Color& color) {
    const float u0 = hflip ? 1.0f : 0.0f, u1 = hflip ? 0.0f : 1.0f;
    const std::array<Point2f, 4> p{upper_left, Point2f(upper_left.x, lower_right.y), lower_right,
                                   Point2f(lower_right.x, upper_left.y)};
    const std::array<Point2f, 4> t{Point2f(u0, 0), Point2f(u0, 1), Point2f(u1, 1), Point2f(u1, 0)};
    get_Video().draw_quad(p, t, {color, color, color, color}, &texture_name);
}

bool save_screenshot(const String& path) {
    return get_Engine().video_backend().save_screenshot(path, get_Engine().screen_size);
}

}  // namespace Varno
