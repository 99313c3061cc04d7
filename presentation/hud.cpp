#include "presentation/hud.h"

#include <cmath>

#include "engine/video.h"
#include "engine/text_box.h"
#include "presentation/room_view.h"
#include "presentation/sprite.h"
#include "world/room.h"

using namespace Varno;

namespace {
constexpr float disk_slot_inset = 0.25f;
// The panel picture is 256 x 128; its upper-left 240 x 96 is the panel.
constexpr float panel_width = 240, panel_height = 96;
constexpr float panel_image_width = 256, panel_image_height = 128;

std::pair<Point2f, Point2f> pixel_rect(float x0, float y0, float x1, float y1) {
    return {{std::trunc(x0), std::trunc(y0)}, {std::trunc(x1), std::trunc(y1)}};
}
}  // namespace

void render_disk_counter(Room& room, const std::pair<Point2f, Point2f>& view_cells,
                         const std::array<float, 4>& viewport) {
    const int p = current_cell_pixels();
    const float w = std::trunc(view_cells.second.x), h = std::trunc(view_cells.second.y);
    get_Video().set_2d_view({{0, 0}, {w * float(p), h * float(p)}},
                            pixel_rect(viewport[0], viewport[1], viewport[2], viewport[3]), false);
    std::size_t disks = 0;
    if (Play_Services* services = room.get_play_state()) disks = services->get_collected().size();
    for (int i = 0; i < disk_counter_slots; ++i) {
        const char* texture = std::size_t(i) < disks ? "disk_small" : "disk_small_outline";
        draw_sprite(p, texture, Point2f(disk_slot_inset + float(i), disk_slot_inset), Vector2f(1, 1),
                    Direction::up, Point2f(0, 0), Vector2f(1, 1), 1.0f);
    }
}

void render_terminal_panel(Room& room, const std::array<float, 4>& viewport) {
    if (!room.is_message_shown()) return;
    const float x0 = viewport[0], y0 = viewport[1], x1 = viewport[2], y1 = viewport[3];
    const float a = (y1 - y0) / 4, b = (x1 - x0) / 7;
    const Scoped_View_2D keep_view;
    get_Video().set_2d_view({{0, 0}, {panel_width, panel_height}},
                            pixel_rect(x0 + b, y0 + a, x1 - b, y1 - a), false);
    render_image("terminal", Point2f(0, 0), Point2f(panel_image_width, panel_image_height), false, Color());
    if (Text_Box* box = room.get_message_box()) box->render();
}
