/*
 * Stands in for a display by copying the data of drawn quads into records that can be read
 * afterwards.
 */
#include "engine/recording_video.h"

#include "engine/resources.h"

namespace Varno {

namespace {
// A simulation draws every frame; the record stays bounded.
constexpr std::size_t max_draws = 200000;
}  // namespace

// Accepts whatever size is asked for and ignores the fullscreen flag.
bool Recording_Video::set_video_mode(int width, int height, bool, Point2i& size) {
    size = Point2i(width, height);
    return true;
}

void Recording_Video::draw_quad(const Quad_Draw& quad) {
    // Drops the whole record at the limit, so indices start again from 0.
    if (records.size() >= max_draws) records.clear();
    Draw_Record& r = records.emplace_back();
    r.texture = quad.texture ? quad.texture->get_name() : String();
    r.corners = quad.corners;
    r.texture_coordinates = quad.texture_coordinates;
    r.colors = quad.colors;
    r.color = quad.colors[0];
    r.camera = quad.view.camera;
    r.viewport = quad.view.viewport;
    r.text = quad.text;
    r.font = quad.font;
}

}  // namespace Varno
