// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame of the OpenGL backend is made of, before any of it reaches
// GL: quads' vertices, and in order the steps that draw them (clears, runs
// of quads with one texture and scissor, the parts of static layers in
// view). The batcher gathers these, the damage grid plans from them.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/video/static_layer.h"
#include "engine/core/types.h"

namespace Varno {

struct Batch_Vertex {
    float x, y, u, v, r, g, b, a;
};

struct Scissor {
    int x = 0, y = 0, top = 0, w = 0, h = 0;  // y from the bottom, top from the top
    bool operator==(const Scissor&) const = default;
};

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
    // A layer's step whose quads cover whole texels, each a whole number of
    // pixels: moved by whole pixels, it draws exactly its moved picture.
    bool shifts_exactly = false;
    bool operator==(const Step&) const = default;
};

// Pixels x0 <= x < x1, y0 <= y < y1, rows from the top of the frame.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long area() const { return empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
};

// A draw of a frame drawn again in part: a run of quads of one texture and
// scissor, a layer's step (its index in the steps; its runs first, count),
// or a rectangle's clear (count 0, no layer step).
struct Redraw_Run {
    Box scissor;
    unsigned int texture = 0;
    int first = 0, count = 0;
    int layer_step = -1;
    bool additive = false;
};

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0xff51afd7ed558ccdull;
    return h ^ (h >> 32);
}

inline std::uint64_t hash_bytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = mix(h, word);
    }
    for (; i < size; ++i) h = mix(h, bytes[i]);
    return h;
}

}  // namespace Varno
