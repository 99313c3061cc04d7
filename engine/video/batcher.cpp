// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/batcher.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/video/gl_common.h"

namespace Varno {

// Replays the gathered steps in order, from the first one not sent yet, and changes GL state only
// where a step differs from the one before. Nothing is assumed about the state on entry: without a
// previous step, scissor, texturing and binding are all set. The same file redraws parts of a
// frame from planned runs and tells whether a frame equals the kept one. Both drawing methods
// share blending_added and leave the added blend off.
void Gl_Batcher::draw(bool upside_down, const Layer_Drawer& draw_layer) {
    const GLsizei stride = sizeof(Batch_Vertex);
    if (!vertices.empty()) {
        // GL reads straight from the vector's storage, which may move as quads are added, so the
        // arrays are pointed at it on each call.
        glVertexPointer(2, GL_FLOAT, stride, &vertices[0].x);
        glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u);
        glColorPointer(4, GL_FLOAT, stride, &vertices[0].r);
    }
    const Step* previous = nullptr;
    for (std::size_t i = steps_drawn; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.clear) {
            pixel_projection(step.screen, upside_down);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(step.clear_color.r, step.clear_color.g, step.clear_color.b, step.clear_color.a);
            glClear(GL_COLOR_BUFFER_BIT);
            // The clear switched the scissor off, so the next step has to set its state anew.
            previous = nullptr;
            continue;
        }
        if (!previous) glEnable(GL_SCISSOR_TEST);
        if (!previous || !(step.scissor == previous->scissor))
            glScissor(step.scissor.x, upside_down ? step.scissor.top : step.scissor.y, step.scissor.w, step.scissor.h);
        if (!previous || (step.texture != 0) != (previous->texture != 0)) {
            if (step.texture)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
        }
        if (step.texture && (!previous || step.texture != previous->texture))
            glBindTexture(GL_TEXTURE_2D, step.texture);
        if (step.additive != blending_added) set_added_blend(step.additive);
        if (step.layer)
            draw_layer(step, vertices, step.runs_first, step.runs_count);
        else
            glDrawArrays(GL_QUADS, step.first, step.count);
        // The next step is compared with this one even after a layer, so draw_layer has to leave
        // scissor, texture and blend as they were set here.
        previous = &step;
    }
    if (blending_added) set_added_blend(false);
    steps_drawn = steps.size();
}

void Gl_Batcher::draw_runs(const std::vector<Redraw_Run>& runs, const std::vector<Batch_Vertex>& copy,
                           const Layer_Drawer& draw_layer) {
    const GLsizei stride = sizeof(Batch_Vertex);
    if (!copy.empty()) {
        glVertexPointer(2, GL_FLOAT, stride, &copy[0].x);
        glTexCoordPointer(2, GL_FLOAT, stride, &copy[0].u);
        glColorPointer(4, GL_FLOAT, stride, &copy[0].r);
    }
    glEnable(GL_SCISSOR_TEST);
    // Neither this box nor the -1 below can match a real run, so the first run sets its scissor
    // and texturing.
    Box scissor{-1, -1, -1, -1};
    int textured = -1;
    unsigned int bound = 0;
    for (const Redraw_Run& run : runs) {
        const Box& b = run.scissor;
        if (b.x0 != scissor.x0 || b.y0 != scissor.y0 || b.x1 != scissor.x1 || b.y1 != scissor.y1) {
            scissor = b;
            glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        }
        // A run without quads or layer clears its rectangle. The scissor limits the clear, and its
        // colour has to be set beforehand.
        if (run.count == 0 && run.layer_step < 0) {
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (textured != (run.texture != 0)) {
            textured = run.texture != 0;
            if (textured)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
        }
        if (run.texture && run.texture != bound) {
            bound = run.texture;
            glBindTexture(GL_TEXTURE_2D, run.texture);
        }
        if (run.additive != blending_added) set_added_blend(run.additive);
        // layer_step is an index into steps, so the frame the runs were planned from must still be
        // gathered there.
        if (run.layer_step >= 0)
            draw_layer(steps[std::size_t(run.layer_step)], copy, run.first, run.count);
        else
            glDrawArrays(GL_QUADS, run.first, run.count);
    }
    if (blending_added) set_added_blend(false);
}

bool Gl_Batcher::repeats_kept(bool kept, bool textures_changed) const {
    // The sizes are compared before the bytes, so memcmp stays inside both arrays. Comparing bytes
    // makes 0.0 and -0.0 differ, which costs a redraw but never a wrong match.
    return kept && steps_drawn == 0 && !textures_changed && !steps.empty() && steps.front().clear &&
           steps == kept_steps && vertices.size() == kept_vertices.size() &&
           std::memcmp(vertices.data(), kept_vertices.data(), vertices.size() * sizeof(Batch_Vertex)) == 0;
}

void Gl_Batcher::set_added_blend(bool on) {
    // At alpha 0.5, a source of 0.4 on 0.6 gives 0.2 + 0.6 = 0.8 added, and 0.2 + 0.3 = 0.5 laid
    // over.
    glBlendFunc(GL_SRC_ALPHA, on ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    blending_added = on;
}

}  // namespace Varno
