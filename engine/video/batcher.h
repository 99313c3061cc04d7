// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Gathers a frame's draws in order and sends them to GL as vertex arrays:
// one draw for each run of quads with the same texture and scissor, so most
// of a frame is a handful of runs. It keeps the last frame's draws, so a
// frame that repeats it can be told.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/video/video.h"
#include "engine/video/frame.h"
#include "engine/video/video_backend.h"

namespace Varno {

class Gl_Batcher {
public:
    // Draws a layer's step from its runs [first, + count) of layer_firsts
    // and layer_counts, then points the arrays at `after` again.
    using Layer_Drawer =
        std::function<void(const Step& step, const std::vector<Batch_Vertex>& after, int first, int count)>;

    void add_clear(const Color& color, const Point2i& screen) {
        Step step;
        step.clear = true;
        step.clear_color = color;
        step.screen = screen;
        steps.push_back(step);
    }
    // Adds a quad: texture coordinates `uv` index `gl_texture`; 0 draws
    // untextured. Scissored to its view's viewport in a window
    // `screen_height` pixels high.
    void add_quad(const Quad_Draw& q, unsigned int gl_texture, const std::array<Point2f, 4>& uv, int screen_height) {
        // GL counts rows from the bottom, or from the top when the frame
        // is drawn upside down.
        const Rect2f& port = q.view.viewport;
        const int x0 = int(port.upper_left().x), y0 = int(port.upper_left().y);
        const int x1 = int(port.lower_right().x), y1 = int(port.lower_right().y);
        const Scissor scissor{x0, screen_height - y1, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (steps.size() == steps_drawn || steps.back().clear || steps.back().layer ||
            steps.back().texture != gl_texture || !(steps.back().scissor == scissor) ||
            steps.back().additive != q.additive) {
            Step run;
            run.texture = gl_texture;
            run.scissor = scissor;
            run.additive = q.additive;
            run.first = int(vertices.size());
            steps.push_back(run);
        }
        steps.back().count += 4;
        for (int i = 0; i < 4; ++i) {
            const Color& c = q.colors[i];
            vertices.push_back({q.corners[i].x, q.corners[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
        }
    }
    // A layer's step; its runs are added to layer_firsts/layer_counts
    // before.
    void add_layer_step(const Step& step) { steps.push_back(step); }

    // Sends the steps not sent yet, into the bound framebuffer.
    void draw(bool upside_down, const Layer_Drawer& draw_layer);
    // Sends a frame drawn again in part: `copy` holds the runs' quads.
    void draw_runs(const std::vector<Redraw_Run>& runs, const std::vector<Batch_Vertex>& copy,
                   const Layer_Drawer& draw_layer);
    // Whether all gathered has been sent.
    bool all_drawn() const { return steps_drawn == steps.size(); }
    void mark_drawn() { steps_drawn = steps.size(); }

    // Whether the gathered frame, wholly unsent, is the kept one again:
    // only a frame that starts with a clear is the same picture whatever
    // was there before.
    bool repeats_kept(bool kept, bool textures_changed) const;
    // The gathered frame becomes the kept one; gathering starts afresh.
    void keep_frame() {
        kept_steps.swap(steps);
        kept_vertices.swap(vertices);
    }
    void forget_kept() {
        kept_steps.clear();
        kept_vertices.clear();
    }
    void start_frame() {
        steps.clear();
        vertices.clear();
        layer_firsts.clear();
        layer_counts.clear();
        steps_drawn = 0;
    }

    // The gathered frame; the kept one.
    std::vector<Batch_Vertex> vertices;
    std::vector<Step> steps;
    std::vector<int> layer_firsts, layer_counts;
    std::vector<Step> kept_steps;
    std::vector<Batch_Vertex> kept_vertices;
    std::size_t steps_drawn = 0;  // of this frame's steps, sent to GL already

private:
    // The blend adds (lights) rather than lays over; off between frames.
    bool blending_added = false;
    void set_added_blend(bool on);
};

}  // namespace Varno
