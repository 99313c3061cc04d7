// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/recording_video.h"

#include "engine/core/resources.h"

namespace Varno {

namespace {
// A simulation draws every frame; the record stays bounded.
constexpr std::size_t max_draws = 200000;
}  // namespace

bool Recording_Video::set_video_mode(int width, int height, bool, Point2i& size) {
    size = Point2i(width, height);
    return true;
}

void Recording_Video::draw_quad(const Quad_Draw& quad) {
    if (records.size() >= max_draws) records.clear();
    // Braces, not emplace_back: aggregate construction from parentheses is not in every compiler we build with.
    records.push_back(Draw_Record{Texture_Name(quad.texture ? quad.texture->get_id() : 0), quad.corners,
                                  quad.texture_coordinates, quad.colors, quad.colors[0], quad.view.camera,
                                  quad.view.viewport, quad.text, quad.font, quad.additive});
}

}  // namespace Varno
