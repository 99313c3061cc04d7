// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/layer_cache.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Varno {

// Keeps static layers as ready-made vertex data, in buffer objects where the driver has them and
// in client memory otherwise, and draws runs of them at an offset. The function table has to be
// looked up first, with a GL context current, since it decides which of the two forms build()
// makes. current() tells whether a copy matches the layer's id, generation and scale, build()
// makes or remakes one, and draw() finds it again by id and generation. All of them share the list
// of copies, and a draw counter dates each copy so that the one longest unused can give way.
void Gl_Layer_Cache::look_up_functions(const std::function<void*(const char*)>& gl_function) {
    buffers = Buffer_Functions();
    // Buffer objects: OpenGL 1.5, or the extension before it.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0, minor = 0;
    // Without a version string both numbers stay 0, which leaves only the extension. "1.4" gives 1
    // and 4: multi-draw is looked up, but buffers only by their ARB names.
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    const bool core = major > 1 || (major == 1 && minor >= 5);
    const bool arb = extensions && std::strstr(extensions, "GL_ARB_vertex_buffer_object");
    const auto look_up = [&](void*& to, const char* name, const char* arb_name) {
        to = core ? gl_function(name) : nullptr;
        if (!to && arb) to = gl_function(arb_name);
    };
    void *gen = nullptr, *remove = nullptr, *bind = nullptr, *data = nullptr, *sub_data = nullptr;
    look_up(gen, "glGenBuffers", "glGenBuffersARB");
    look_up(remove, "glDeleteBuffers", "glDeleteBuffersARB");
    look_up(bind, "glBindBuffer", "glBindBufferARB");
    look_up(data, "glBufferData", "glBufferDataARB");
    look_up(sub_data, "glBufferSubData", "glBufferSubDataARB");
    // All five or none: build() tests only gen before it calls bind, data and sub_data.
    if (gen && remove && bind && data && sub_data) {
        buffers.gen = reinterpret_cast<decltype(buffers.gen)>(gen);
        buffers.remove = reinterpret_cast<decltype(buffers.remove)>(remove);
        buffers.bind = reinterpret_cast<decltype(buffers.bind)>(bind);
        buffers.data = reinterpret_cast<decltype(buffers.data)>(data);
        buffers.sub_data = reinterpret_cast<decltype(buffers.sub_data)>(sub_data);
    }
    // One call for all the runs in view where there is one (OpenGL 1.4).
    if (major > 1 || (major == 1 && minor >= 4))
        buffers.multi_draw = reinterpret_cast<decltype(buffers.multi_draw)>(gl_function("glMultiDrawArrays"));
}

// The list is emptied either way, so pointers from current() and build() are dead afterwards; with
// `open` false the buffer names are dropped without a GL call.
void Gl_Layer_Cache::forget(bool open) {
    for (const Copy& copy : copies)
        if (copy.buffer && open && buffers.remove) buffers.remove(1, &copy.buffer);
    copies.clear();
}

// Null has two meanings, told apart by `found`: false means there is no up-to-date copy, true
// means this generation was already tried at this scale and cannot be drawn from one copy.
const Gl_Layer_Cache::Copy* Gl_Layer_Cache::current(const Static_Layer& layer, int scale, bool& found) {
    auto copy = std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.layer == layer.id(); });
    found = copy != copies.end() && copy->generation == layer.generation() && copy->scale == scale;
    if (!found) return nullptr;
    copy->last_drawn = ++draws;
    return copy->usable ? &*copy : nullptr;
}

const Gl_Layer_Cache::Copy* Gl_Layer_Cache::build(const Static_Layer& layer, int scale, const Picture& picture) {
    auto copy = std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.layer == layer.id(); });
    // A room's cells come in pieces, up to four of them in view and their
    // neighbours as the camera moves.
    constexpr std::size_t copies_kept = 16;
    if (copy == copies.end()) {
        if (copies.size() >= copies_kept) {
            // The list is full, so the copy drawn longest ago gives up its place. Its buffer goes
            // first, because the reset below loses the name.
            copy = std::min_element(copies.begin(), copies.end(),
                                    [](const Copy& a, const Copy& b) { return a.last_drawn < b.last_drawn; });
            if (copy->buffer && buffers.remove) buffers.remove(1, &copy->buffer);
            *copy = Copy();
        } else {
            copy = copies.emplace(copies.end());
        }
    }
    Copy& c = *copy;
    c.layer = layer.id();
    c.generation = layer.generation();
    c.scale = scale;
    c.last_drawn = ++draws;
    c.usable = true;
    c.vertices.clear();
    c.vertices.shrink_to_fit();
    const auto& quads = layer.quads();
    // An empty layer counts as one colour, as all_of holds for no quads.
    c.color = quads.empty() ? Color() : quads.front().color;
    c.one_color =
        std::all_of(quads.begin(), quads.end(), [&](const Static_Layer::Quad& q) { return q.color == c.color; });
    c.floats_per_vertex = c.one_color ? 4 : 8;
    // Four floats of position and texture coordinates, four more for colour: 1000 quads take 16000
    // floats in one colour, 32000 otherwise.
    const std::size_t total = quads.size() * 4 * std::size_t(c.floats_per_vertex);
    // Into the buffer a piece at a time, so a large room is never held twice.
    constexpr std::size_t piece_floats = 1 << 14;
    std::vector<float> piece;
    // Without buffer objects the quads go straight into the copy's own array; `piece` then stays
    // empty and send_piece does nothing.
    std::vector<float>& out = buffers.gen ? piece : c.vertices;
    // A piece is sent once it reaches 16384 floats and a quad adds at most 4 * 8 = 32, so this
    // room is never outgrown.
    out.reserve(buffers.gen ? piece_floats + 32 : total);
    std::ptrdiff_t sent = 0;
    const auto send_piece = [&] {
        if (!buffers.gen || piece.empty()) return;
        buffers.sub_data(GL_ARRAY_BUFFER, sent, std::ptrdiff_t(piece.size() * sizeof(float)), piece.data());
        sent += std::ptrdiff_t(piece.size() * sizeof(float));
        piece.clear();
    };
    if (buffers.gen) {
        if (!c.buffer) buffers.gen(1, &c.buffer);
        buffers.bind(GL_ARRAY_BUFFER, c.buffer);
        // Storage for the whole layer, still unfilled; send_piece fills it from the front, with
        // `sent` as the byte offset. A buffer kept from an earlier build gets its new size here.
        buffers.data(GL_ARRAY_BUFFER, std::ptrdiff_t(total * sizeof(float)), nullptr, GL_STATIC_DRAW);
    }
    // Each quad's picture found as draw_quad finds it, so the pixels are the same.
    const float k = float(scale);
    bool first = true;
    c.whole_texels = true;
    // Whole texels, each a whole number of pixels, from t0 to t1 over
    // `pixels`; the same texel throughout too.
    const auto whole = [](float t0, float t1, int size, float pixels) {
        if (t0 == t1) return true;
        // From 0.25 to 0.5 of a texture 64 wide is a = 16, b = 32, n = 16: over 32 pixels it
        // passes, two to a texel, over 40 it fails. A mirrored quad, with t0 above t1, passes as
        // well.
        const double a = double(t0) * size, b = double(t1) * size, n = std::round(std::fabs(b - a));
        constexpr double near = 1e-3;
        return size > 0 && n >= 1 && std::fabs(std::fabs(b - a) - n) <= near && std::fabs(a - std::round(a)) <= near &&
               pixels == std::floor(pixels) && std::fmod(double(pixels), n) == 0;
    };
    for (const Static_Layer::Quad& q : quads) {
        Point2f t0 = q.uv_upper_left, t1 = q.uv_lower_right;
        Point2i texels{0, 0};
        const unsigned int gl_texture = picture(q, t0, t1, texels);
        if (c.whole_texels && (!whole(t0.x, t1.x, texels.x, (q.lower_right.x - q.upper_left.x) * k) ||
                               !whole(t0.y, t1.y, texels.y, (q.lower_right.y - q.upper_left.y) * k)))
            c.whole_texels = false;
        if (first) c.texture = gl_texture;
        first = false;
        // A copy has a single texture, because draw() sends its runs without binding any in
        // between.
        if (gl_texture != c.texture) {
            c.usable = false;
            break;
        }
        const float x0 = q.upper_left.x * k, y0 = q.upper_left.y * k;
        const float x1 = q.lower_right.x * k, y1 = q.lower_right.y * k;
        // Corners go round the quad, as GL_QUADS needs. Quad i starts at vertex 4 * i, and runs
        // are given in vertices.
        const std::array<std::array<float, 4>, 4> corners{
            {{x0, y0, t0.x, t0.y}, {x0, y1, t0.x, t1.y}, {x1, y1, t1.x, t1.y}, {x1, y0, t1.x, t0.y}}};
        const Color& m = q.color;
        for (const auto& v : corners) {
            out.insert(out.end(), v.begin(), v.end());
            if (!c.one_color) out.insert(out.end(), {m.r, m.g, m.b, m.a});
        }
        if (piece.size() >= piece_floats) send_piece();
    }
    send_piece();
    if (buffers.gen) buffers.bind(GL_ARRAY_BUFFER, 0);
    // The entry stays listed without its data, so current() can answer for it without another
    // build.
    if (!c.usable) {
        if (c.buffer && buffers.remove) buffers.remove(1, &c.buffer);
        c.buffer = 0;
        c.vertices.clear();
        c.vertices.shrink_to_fit();
        return nullptr;
    }
    return &c;
}

void Gl_Layer_Cache::draw(const Step& step, const std::vector<Batch_Vertex>& after,
                          const std::vector<int>& layer_firsts, const std::vector<int>& layer_counts, int runs_first,
                          int runs_count) {
    const auto copy = std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.layer == step.layer; });
    if (copy == copies.end() || copy->generation != step.generation) return;
    const GLsizei stride = GLsizei(sizeof(float)) * copy->floats_per_vertex;
    // Null while a buffer is bound, so at(2) becomes byte offset 8. The bind has to come before
    // the pointer calls, which take their buffer from it.
    const float* base = nullptr;
    if (copy->buffer)
        buffers.bind(GL_ARRAY_BUFFER, copy->buffer);
    else
        base = copy->vertices.data();
    // Offsets into the buffer, or pointers into the client array.
    const auto at = [base](std::size_t floats) {
        return static_cast<const void*>(reinterpret_cast<const char*>(base) + floats * sizeof(float));
    };
    glVertexPointer(2, GL_FLOAT, stride, at(0));
    glTexCoordPointer(2, GL_FLOAT, stride, at(2));
    if (copy->one_color) {
        // The same colour on every vertex, given once.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(copy->color.r, copy->color.g, copy->color.b, copy->color.a);
    } else {
        glColorPointer(4, GL_FLOAT, stride, at(4));
    }
    glTranslatef(float(step.offset.x), float(step.offset.y), 0);
    if (buffers.multi_draw) {
        // The runs drawn are a slice of both arrays: runs_first 3 and runs_count 2 draw entries 3
        // and 4.
        buffers.multi_draw(GL_QUADS, &layer_firsts[std::size_t(runs_first)], &layer_counts[std::size_t(runs_first)],
                           runs_count);
    } else {
        for (int i = runs_first; i < runs_first + runs_count; ++i)
            glDrawArrays(GL_QUADS, layer_firsts[std::size_t(i)], layer_counts[std::size_t(i)]);
    }
    // Undoes the translation by resetting the whole matrix, so a transform loaded before draw()
    // does not survive it.
    glLoadIdentity();
    if (copy->one_color) glEnableClientState(GL_COLOR_ARRAY);
    // Unbound before the pointers below are set, or GL would read those addresses as offsets into
    // the layer's buffer.
    if (copy->buffer) buffers.bind(GL_ARRAY_BUFFER, 0);
    // The quads of the draws after it again.
    if (!after.empty()) {
        const GLsizei own = sizeof(Batch_Vertex);
        glVertexPointer(2, GL_FLOAT, own, &after[0].x);
        glTexCoordPointer(2, GL_FLOAT, own, &after[0].u);
        glColorPointer(4, GL_FLOAT, own, &after[0].r);
    }
}

}  // namespace Varno
