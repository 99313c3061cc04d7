// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Static layers as GL keeps them: each layer's quads whole, in pixels at one
// scale, in a vertex buffer object (client arrays where there are none),
// made again only when the layer is rebuilt or the atlas goes. A frame
// draws the runs of one in view as one step, moved by whole pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/video/static_layer.h"
#include "engine/video/frame.h"

namespace Varno {

class Gl_Layer_Cache {
public:
    // A layer's copy: the quads with the texture coordinates of where their
    // pictures are (the atlas).
    struct Copy {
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
        // Every quad covers whole texels, each a whole number of pixels
        // wide and high: moved by whole pixels it samples the same texels.
        bool whole_texels = false;
        unsigned int buffer = 0;      // 0: the client array below
        std::vector<float> vertices;  // without buffer objects
        std::uint64_t last_drawn = 0;
    };
    // A quad's picture found as a quad drawn alone finds it: its GL texture,
    // with `t0` and `t1` moved to where the picture lies in it, and that
    // texture's size in texels.
    using Picture =
        std::function<unsigned int(const Static_Layer::Quad& quad, Point2f& t0, Point2f& t1, Point2i& texels)>;

    // Finds the buffer functions of the current context through `lookup`.
    void look_up_functions(const std::function<void*(const char*)>& lookup);
    // The copy of this layer at this scale when it is up to date: `found`
    // says whether it is; null when it is not or cannot be drawn from.
    const Copy* current(const Static_Layer& layer, int scale, bool& found);
    // Makes the copy again; null when it cannot be drawn from one.
    const Copy* build(const Static_Layer& layer, int scale, const Picture& picture);
    // Deletes every copy (their GL objects too while `open`).
    void forget(bool open);
    // Draws a layer's step as the runs [runs_first, + runs_count) of
    // firsts/counts, then points the arrays at `after` again.
    void draw(const Step& step, const std::vector<Batch_Vertex>& after, const std::vector<int>& firsts,
              const std::vector<int>& counts, int runs_first, int runs_count);

private:
    std::vector<Copy> copies;  // a few; the least recently drawn goes
    std::uint64_t draws = 0;
    struct Buffer_Functions {
        void (*gen)(int, unsigned int*) = nullptr;
        void (*remove)(int, const unsigned int*) = nullptr;
        void (*bind)(unsigned int, unsigned int) = nullptr;
        void (*data)(unsigned int, std::ptrdiff_t, const void*, unsigned int) = nullptr;
        void (*sub_data)(unsigned int, std::ptrdiff_t, std::ptrdiff_t, const void*) = nullptr;
        void (*multi_draw)(unsigned int, const int*, const int*, int) = nullptr;
    } buffers;
};

}  // namespace Varno
