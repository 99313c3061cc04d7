/*
 * Chooses a cell size from the window, keeps a camera in room pixels and draws the part of the
 * room under it. update_camera or set_camera places the camera and render reads it, so both must
 * work with the cell size that current_cell_pixels gives; after a change of window size the camera
 * has to be set again before drawing. The cells are kept as a prepared layer: rebuild_cells only
 * marks it out of date, and the next render builds it again. Entities are drawn afresh each frame.
 */
#include "presentation/room_view.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/renderables.h"
#include "engine/static_layer.h"
#include "engine/video.h"
#include "engine/window.h"
#include "entities/entity_base.h"
#include "presentation/sprite.h"
#include "presentation/star_field.h"
#include "world/room.h"

using namespace Varno;

namespace {
// Some pictures reach beyond their entity's box (a lever's prompt above it,
// a disk gate's large number): entities this close to the view still draw.
constexpr float entity_draw_margin = 4.0f;

// A frame of the animation can be larger than the entity's own box, so the larger of the two is
// tested on each axis; testing the box alone would drop a picture whose edge still shows.
bool in_view(const Entity_Base& entity, const Cell_Area& shown) {
    Vector2f extent = entity.get_size();
    if (const auto& animation = entity.get_animation()) {
        extent.x = std::max(extent.x, animation->get_frame_size().x);
        extent.y = std::max(extent.y, animation->get_frame_size().y);
    }
    return shown.overlaps(entity.get_position(), extent, entity_draw_margin);
}
}

int integer_scale_for(const Point2i& window_size) {
    const float k = std::min(window_size.x / float(view_width_cells * base_cell_pixels),
                             window_size.y / float(view_height_cells * base_cell_pixels));
    // An 800 x 600 window gives the smaller of 2.38 and 3.125, so 2 and cells of 32 pixels. A 320
    // x 200 window gives 0.95, cut to 0 and raised to 1, and the view is then wider than the
    // window.
    const int n = static_cast<int>(k);
    return n > 1 ? n : 1;
}

int cell_pixels_for(const Point2i& window_size) { return base_cell_pixels * integer_scale_for(window_size); }

int current_cell_pixels() { return cell_pixels_for(Window::g_screen_size); }

Room_View::Room_View(Room* room_)
    : room(room_), camera{{0, 0}, {0, 0}}, cell_layer(std::make_unique<Static_Layer>()) {}

Room_View::~Room_View() = default;

// Has to be called after a cell is changed in place: render compares only this flag and the room's
// size, so it would go on drawing the old picture. -1 makes cell_quad_count count again.
void Room_View::rebuild_cells() {
    cells_changed = true;
    cell_quads = -1;
}

int Room_View::cell_quad_count() {
    if (cell_quads >= 0) return cell_quads;
    cell_quads = 0;
    if (!room) return cell_quads;
    const Point2i size = room->get_size();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const Cell_Kind* kind = room->get_cell(x, y);
            // The same test as in build_cell_layer, so that the count matches the quads added
            // there; change the two together.
            if (kind && kind->texture_name != "space") ++cell_quads;
        }
    return cell_quads;
}

std::uint64_t Room_View::cell_picture_generation() const { return cell_layer->generation(); }

void Room_View::build_cell_layer() {
    cells_changed = false;
    const Point2i size = room ? room->get_size() : Point2i(0, 0);
    // Positions go in as whole cells, not pixels, so the layer stays valid when the cell size
    // changes; render scales it. Without a room it is built empty.
    cell_layer->begin(size.x, size.y);
    // A room has a handful of kinds of cell: each one's texture is looked up once.
    std::unordered_map<const Cell_Kind*, Texture_ID> textures;
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            const Cell_Kind* kind = room->get_cell(x, y);
            if (!kind || kind->texture_name == "space") continue;
            auto found = textures.find(kind);
            if (found == textures.end())
                found = textures
                            .emplace(kind, kind->texture_name.empty() ? 0 : get_Textures()[kind->texture_name].get_id())
                            .first;
            const float fx = float(x), fy = float(y);
            // White: the colour of the cell material.
            cell_layer->add(x, y, {{fx, fy}, {fx + 1, fy + 1}, {0, 0}, {1, 1}, Color(1, 1, 1, 1), found->second});
        }
    }
    cell_layer->end();
}

void Room_View::update_camera(const Point2f& follow, int cell_pixels) {
    if (!room) return;
    const Point2i size = room->get_size();
    const float w = float(size.x), h = float(size.y);
    const float half_w = view_width / 2.0f, half_h = view_height / 2.0f;
    // The minimum first: a room smaller than the view sits at its upper left.
    const float left = std::max(std::min(follow.x, w - half_w), half_w) - half_w;
    // With a 30 x 20 room, 32-pixel cells and a follow point of (3, 15), the centre is held to
    // (10.5, 14), so left is 0 and top is 8; the camera runs from (0, 256) to (672, 640).
    const float top = std::max(std::min(follow.y, h - half_h), half_h) - half_h;
    const float cp = float(cell_pixels);
    camera = {{std::floor(cp * left), std::floor(cp * top)},
              {std::floor(cp * (view_width + left)), std::floor(cp * (view_height + top))}};
}

void Room_View::set_camera(const std::pair<Point2f, Point2f>& c) { camera = c; }

const std::pair<Point2f, Point2f>& Room_View::get_camera() const { return camera; }

void Room_View::render(const std::pair<Point2f, Point2f>& view_cells, const std::array<float, 4>& viewport) {
    if (!room) return;
    const int cp = current_cell_pixels();
    const std::pair<Point2f, Point2f> port{
        {std::trunc(viewport[0]), std::trunc(viewport[1])},
        {std::trunc(viewport[2]), std::trunc(viewport[3])}};

    // The stars fill the whole view, whatever part of the room is shown.
    const float area_w = float(cp) * std::trunc(view_cells.second.x);
    const float area_h = float(cp) * std::trunc(view_cells.second.y);
    get_Video().set_2d_view({{0, 0}, {area_w, area_h}}, port, false);
    get_Star_Field().draw(cp);

    // From here on coordinates are room pixels, so the camera moves the cells, entities and player
    // but not the stars drawn above.
    get_Video().set_2d_view(camera, port, false);
    // The cells the camera shows: cell x covers pixels cp x to cp (x + 1).
    const Cell_Area shown = visible_cells(cp);
    const Point2i size = room->get_size();
    const auto first_cell = [](float edge, int limit) {
        // Clamped before the cast, so a far-off camera cannot overflow the int. -1 and limit both
        // lie just outside the room's cells.
        return static_cast<int>(std::clamp(std::floor(edge), -1.0f, float(limit)));
    };
    const auto last_cell = [](float edge, int limit) {
        // The far edge is exclusive: an edge at exactly 21 ends with cell 20, one at 21.5 with
        // cell 21.
        return static_cast<int>(std::clamp(std::ceil(edge) - 1, -1.0f, float(limit)));
    };
    const Cell_Span range{first_cell(shown.x0, size.x), last_cell(shown.x1, size.x), first_cell(shown.y0, size.y),
                          last_cell(shown.y1, size.y)};
    // The size comparison catches a room that was resized without a call to rebuild_cells.
    if (cells_changed || cell_layer->columns() != size.x || cell_layer->rows() != size.y) build_cell_layer();
    {
        get_Video().push_world_stack();
        // Popped however the layer's drawing ends.
        struct Pop_On_Exit {
            ~Pop_On_Exit() { get_Video().pop_world_stack(); }
        } pop_on_exit;
        // Turns the layer's cell units into pixels: at 32 pixels a cell, column 5 starts at 160.
        // The scale must be gone before the entities, which are handed cp and would otherwise be
        // scaled twice.
        get_Video().set_world_scale(Vector3f(float(cp), float(cp), 1));
        get_Video().draw_layer(*cell_layer, range);
    }

    bool colour_set = false;
    for (const auto& entity : room->get_entities()) {
        if (!entity) continue;
        if (!in_view(*entity, shown)) continue;
        const auto& animation = entity->get_animation();
        if (animation && animation->get_texture_id() != 0) {
            if (!colour_set) {
                get_Video().set_color(Color());
                colour_set = true;
            }
            get_Video().apply_texture(animation->get_texture_id());
        } else {
            // Otherwise the texture of the entity before would still be applied while this one
            // draws.
            get_Video().unapply_texture();
        }
        entity->render(cp);
    }

    if (const auto& selected = room->get_selected())
        draw_sprite(cp, "outline", selected->get_position(), selected->get_size(),
                    selected->get_direction(), Point2f(0, 0), Vector2f(1, 1), 1.0f);

    if (const auto& player = room->get_player()) player->render(cp);
    // The loop leaves its last texture applied, so it is cleared here for whatever is drawn after
    // the room.
    get_Video().unapply_texture();
}
