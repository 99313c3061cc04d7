// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/room_view.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/video/renderables.h"
#include "engine/video/static_layer.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "entities/entity_base.h"
#include "entities/property_map.h"
#include "presentation/view_painter.h"
#include "presentation/sprite.h"
#include "presentation/star_field.h"
#include "presentation/zone_look.h"
#include "world/room.h"

using namespace Varno;

// An entity's pictures are drawn from its position: while one of these
// lives the entity stands where it is drawn between two steps, and after it
// is back exactly where it was.
class Drawn_Between_Steps {
public:
    Drawn_Between_Steps(Entity_Base& entity_, float fraction) : entity(entity_), kept(entity_.position) {
        entity.position = entity.drawn_position(fraction);
    }
    ~Drawn_Between_Steps() { entity.position = kept; }
    Drawn_Between_Steps(const Drawn_Between_Steps&) = delete;
    Drawn_Between_Steps& operator=(const Drawn_Between_Steps&) = delete;

private:
    Entity_Base& entity;
    const Point2f kept;
};

namespace {
// Some pictures reach beyond their entity's box (a lever's prompt above it,
// a disk gate's large number): entities this close to the view still draw.
constexpr float entity_draw_margin = 4.0f;

bool in_view(const Entity_Base& entity, const Cell_Area& shown) {
    Vector2f extent = entity.get_size();
    if (const auto& animation = entity.get_animation()) {
        extent.x = std::max(extent.x, animation->get_frame_size().x);
        extent.y = std::max(extent.y, animation->get_frame_size().y);
    }
    return shown.overlaps(entity.get_position(), extent, entity_draw_margin);
}

// Texture coordinates of a picture of a zone sheet.
Rect2f sheet_uv(int picture) {
    using zone_sheet::columns, zone_sheet::rows;
    const float u = float(picture % columns) / columns, v = float(picture / columns) / rows;
    return {{u, v}, {u + 1.0f / columns, v + 1.0f / rows}};
}
}  // namespace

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

Room_View::Room_View(Room* room_) : room(room_), camera{{0, 0}, {0, 0}} {
    if (room) cells_revision = room->get_cells_revision();
}

Room_View::~Room_View() = default;

// Has to be called after a cell is changed in place: render compares only this flag and the room's
// size, so it would go on drawing the old picture. -1 makes cell_quad_count count again.
void Room_View::rebuild_cells() {
    cells_changed = true;
    cell_quads = -1;
}

void Room_View::follow_cells() {
    if (!room || room->get_cells_revision() == cells_revision) return;
    cells_revision = room->get_cells_revision();
    rebuild_cells();
}

int Room_View::cell_quad_count() {
    follow_cells();
    if (cell_quads >= 0) return cell_quads;
    cell_quads = 0;
    if (!room) return cell_quads;
    const Point2i size = room->get_size();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) {
            const Cell_Kind* kind = room->get_cell(x, y);
            if (kind && kind->texture_name != "space") ++cell_quads;
        }
    return cell_quads;
}

std::uint64_t Room_View::cell_picture_generation() const { return picture_generation; }

void Room_View::build_cell_layer() {
    static std::uint64_t pictures_made = 0;
    cells_changed = false;
    picture_generation = ++pictures_made;
    chunks.clear();
    zone_decor.clear();
    zone_decor.shrink_to_fit();
    zone = room ? find_zone_look(room->room_property("zone")) : nullptr;
    moving_scenery.clear();
    lights.clear();
    picture_size = room ? room->get_size() : Point2i(0, 0);
    if (zone) build_zone_cells();
}

const Static_Layer& Room_View::chunk_at(int x, int y) {
    for (const Cell_Chunk& c : chunks)
        if (c.x == x && c.y == y) return *c.layer;
    Cell_Chunk& c = chunks.emplace_back(Cell_Chunk{x, y, std::make_unique<Static_Layer>()});
    build_chunk(*c.layer, x, y);
    return *c.layer;
}

void Room_View::build_chunk(Static_Layer& layer, int chunk_x, int chunk_y) const {
    const Point2i size = picture_size;
    const int x0 = chunk_x * chunk_cells, y0 = chunk_y * chunk_cells;
    const int x1 = std::min(size.x, x0 + chunk_cells), y1 = std::min(size.y, y0 + chunk_cells);
    layer.begin_part(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    if (zone) {
        const Cell_Probe probe = [&](int x, int y) {
            // Outside the grid the edge cell goes on, so a room's border has no seam.
            x = std::clamp(x, 0, std::max(0, size.x - 1));
            y = std::clamp(y, 0, std::max(0, size.y - 1));
            const Cell_Kind* kind = room->get_cell(x, y);
            if (!kind || kind->texture_name == "space") return 0;
            return kind->solid ? 2 : 1;
        };
        const Texture_ID sheet = get_Textures()[zone->sheet].get_id();
        std::vector<Cell_Picture> pictures;
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                pictures.clear();
                cell_pictures(probe, x, y, pictures);
                const int decor = zone_decor[std::size_t(y) * size.x + x];
                if (decor >= 0) pictures.push_back({x, y, zone_sheet::decor_base + decor});
                const float fx = float(x), fy = float(y);
                for (const Cell_Picture& p : pictures) {
                    const Rect2f uv = sheet_uv(p.picture);
                    layer.add(x, y,
                              {{fx, fy}, {fx + 1, fy + 1}, uv.upper_left(), uv.lower_right(), Color(1, 1, 1, 1), sheet});
                }
            }
        }
        layer.end();
        return;
    }
    // A room has a handful of kinds of cell: each one's texture is looked up once.
    std::unordered_map<const Cell_Kind*, Texture_ID> textures;
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            const Cell_Kind* kind = room->get_cell(x, y);
            if (!kind || kind->texture_name == "space") continue;
            auto found = textures.find(kind);
            if (found == textures.end())
                found =
                    textures.emplace(kind, kind->texture_name.empty() ? 0 : get_Textures()[kind->texture_name].get_id())
                        .first;
            const float fx = float(x), fy = float(y);
            // White: the colour of the cell material.
            layer.add(x, y, {{fx, fy}, {fx + 1, fy + 1}, {0, 0}, {1, 1}, Color(1, 1, 1, 1), found->second});
        }
    }
    layer.end();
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

void Room_View::set_camera(const Rect2f& c) { camera = c; }

const Rect2f& Room_View::get_camera() const { return camera; }

void Room_View::render(const Rect2f& view_cells, const std::array<float, 4>& viewport) {
    if (!room) return;
    follow_cells();
    const int cp = current_cell_pixels();
    const Rect2f port{{std::trunc(viewport[0]), std::trunc(viewport[1])},
                      {std::trunc(viewport[2]), std::trunc(viewport[3])}};

    // The stars fill the whole view, whatever part of the room is shown.
    const float area_w = float(cp) * std::trunc(view_cells.lower_right().x);
    const float area_h = float(cp) * std::trunc(view_cells.lower_right().y);
    get_Video().set_2d_view({{0, 0}, {area_w, area_h}}, port, false);
    get_Star_Field().draw(cp);
    if (cells_changed) build_cell_layer();
    if (zone) draw_zone_background(cp, area_w, area_h);

    get_Video().set_2d_view(camera, port, false);
    // The room moves with the camera, pixel for pixel: what still shows of
    // the frame before can be copied rather than drawn (a zoomed camera or
    // one between pixels draws whole).
    const auto whole = [](float v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1 << 24; };
    const Point2f& at = camera.upper_left();
    const Point2f& port_at = port.upper_left();
    if (whole(at.x) && whole(at.y) && whole(port_at.x) && whole(port_at.y) && camera.width() == port.width() &&
        camera.height() == port.height())
        get_Video().set_frame_scroll(Point2i(int(at.x) - int(port_at.x), int(at.y) - int(port_at.y)));
    // The cells the camera shows: cell x covers pixels cp x to cp (x + 1).
    const Cell_Area shown = visible_cells(cp);
    const Point2i size = room->get_size();
    const auto first_cell = [](float edge, int limit) {
        return static_cast<int>(std::clamp(std::floor(edge), -1.0f, float(limit)));
    };
    const auto last_cell = [](float edge, int limit) {
        return static_cast<int>(std::clamp(std::ceil(edge) - 1, -1.0f, float(limit)));
    };
    const Cell_Span range{first_cell(shown.x0, size.x), last_cell(shown.x1, size.x), first_cell(shown.y0, size.y),
                          last_cell(shown.y1, size.y)};
    if (cells_changed || picture_size != size) build_cell_layer();
    if (!range.empty() && range.x1 >= 0 && range.y1 >= 0 && size.x > 0 && size.y > 0) {
        get_Video().push_world_stack();
        // Popped however the layer's drawing ends.
        struct Pop_On_Exit {
            ~Pop_On_Exit() { get_Video().pop_world_stack(); }
        } pop_on_exit;
        get_Video().set_world_scale(Vector3f(float(cp), float(cp), 1));
        const int span = std::max(range.x1 - range.x0 + 1, range.y1 - range.y0 + 1);
        int side = least_chunk_cells;
        while (side * 2 < span) side *= 2;
        if (side != chunk_cells) {
            chunks.clear();
            chunk_cells = side;
        }
        // Each cell's quads lie in the cell, so the pieces, drawn one after
        // another, make the same picture as the whole would.
        const int cx0 = std::max(0, range.x0) / chunk_cells;
        const int cx1 = std::min(range.x1, size.x - 1) / chunk_cells;
        const int cy0 = std::max(0, range.y0) / chunk_cells;
        const int cy1 = std::min(range.y1, size.y - 1) / chunk_cells;
        for (int cx = cx0; cx <= cx1; ++cx)
            for (int cy = cy0; cy <= cy1; ++cy) get_Video().draw_layer(chunk_at(cx, cy), range);
        // Pieces more than one away from those shown go.
        std::erase_if(chunks, [&](const Cell_Chunk& c) {
            return c.x < cx0 - 1 || c.x > cx1 + 1 || c.y < cy0 - 1 || c.y > cy1 + 1;
        });
    }

    // What can show, found through the room's index when it is up to date:
    // a frame costs what is near the view, not what the room holds.
    shown_entities.clear();
    if (!room->entities_to_draw(shown.x0, shown.y0, shown.x1, shown.y1, entity_draw_margin, shown_entities))
        for (const auto& entity : room->get_entities())
            if (entity) shown_entities.push_back(entity.get());

    if (zone) draw_zone_scenery(cp, shown);

    bool colour_set = false;
    View_Painter painter(cp);
    for (Entity_Base* const entity : shown_entities) {
        if (!in_view(*entity, shown)) continue;
        const auto& animation = entity->get_animation();
        if (animation && animation->get_texture_id() != 0) {
            if (!colour_set) {
                get_Video().set_color(Color());
                colour_set = true;
            }
            get_Video().apply_texture(animation->get_texture_id());
        } else {
            get_Video().unapply_texture();
        }
        const Drawn_Between_Steps at(*entity, step_fraction);
        entity->render(painter);
    }

    if (const auto& selected = room->get_selected())
        draw_sprite(cp, "outline", selected->drawn_position(step_fraction), selected->get_size(),
                    selected->get_direction(), Point2f(0, 0), Vector2f(1, 1), 1.0f);

    if (const auto& player = room->get_player()) {
        const Drawn_Between_Steps at(*player, step_fraction);
        player->render(painter);
    }
    get_Video().unapply_texture();
}

namespace {

using namespace zone_sheet;

void sheet_quad(Texture& sheet, int picture, float x, float y, float cp, const Color& colour) {
    const Rect2f uv_rect = sheet_uv(picture);
    const Point2f& t0 = uv_rect.upper_left();
    const Point2f& t1 = uv_rect.lower_right();
    const float x0 = std::floor(cp * x), y0 = std::floor(cp * y);
    const std::array<Point2f, 4> corners{Point2f(x0, y0), Point2f(x0, y0 + cp), Point2f(x0 + cp, y0 + cp),
                                         Point2f(x0 + cp, y0)};
    const std::array<Point2f, 4> uv{Point2f(t0.x, t0.y), Point2f(t0.x, t1.y), Point2f(t1.x, t1.y), Point2f(t1.x, t0.y)};
    get_Video().draw_quad(corners, uv, {colour, colour, colour, colour}, &sheet);
}

// A soft light: the glow picture, tinted, centred on (x, y) in cells.
void glow_quad(Texture& glow, float x, float y, float radius, float cp, const Color& colour) {
    const float x0 = std::floor(cp * (x - radius)), y0 = std::floor(cp * (y - radius));
    const float d = std::floor(cp * 2 * radius);
    const std::array<Point2f, 4> corners{Point2f(x0, y0), Point2f(x0, y0 + d), Point2f(x0 + d, y0 + d),
                                         Point2f(x0 + d, y0)};
    const std::array<Point2f, 4> uv{Point2f(0, 0), Point2f(0, 1), Point2f(1, 1), Point2f(1, 0)};
    get_Video().draw_quad(corners, uv, {colour, colour, colour, colour}, &glow);
}

}  // namespace

void Room_View::build_zone_cells() {
    const Point2i size = room->get_size();
    const Cell_Probe probe = [&](int x, int y) {
        // Outside the grid the edge cell goes on, so a room's border has no seam.
        x = std::clamp(x, 0, std::max(0, size.x - 1));
        y = std::clamp(y, 0, std::max(0, size.y - 1));
        const Cell_Kind* kind = room->get_cell(x, y);
        if (!kind || kind->texture_name == "space") return 0;
        return kind->solid ? 2 : 1;
    };
    // Scenery keeps clear of what the player uses or must avoid.
    std::vector<unsigned char> busy(std::size_t(std::max(0, size.x)) * std::size_t(std::max(0, size.y)), 0);
    for (const auto& entity : room->get_entities()) {
        if (!entity) continue;
        const Point2f at = entity->get_start_position();
        const Vector2f extent = entity->get_size();
        const int x0 = int(std::floor(at.x)) - 1, y0 = int(std::floor(at.y)) - 1;
        const int x1 = int(std::ceil(at.x + extent.x)), y1 = int(std::ceil(at.y + extent.y));
        for (int y = std::max(0, y0); y <= std::min(size.y - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(size.x - 1, x1); ++x) busy[std::size_t(y) * size.x + x] = 1;
    }
    // Rows of spikes, each one glow: x0, y0, x1, y1 in cells.
    spike_glows.clear();
    std::vector<Point2f> spikes;
    for (const auto& entity : room->get_entities())
        if (entity && entity->is_deadly() && !entity->is_dynamic()) spikes.push_back(entity->get_start_position());
    std::sort(spikes.begin(), spikes.end(),
              [](const Point2f& a, const Point2f& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    for (std::size_t i = 0; i < spikes.size();) {
        std::size_t j = i + 1;
        while (j < spikes.size() && spikes[j].y == spikes[i].y && spikes[j].x == spikes[j - 1].x + 1) ++j;
        spike_glows.push_back({spikes[i].x - 0.35f, spikes[i].y - 0.2f, spikes[j - 1].x + 1.35f, spikes[i].y + 1.2f});
        i = j;
    }
    const int seed = int(zone - &all_zone_looks()[0]);
    // A designer may place every piece by hand: the room property "scenery"
    // "placed" leaves out the pieces the cells would give.
    std::vector<Scenery_Piece> scenery;
    if (room->room_property("scenery") != "placed")
        scenery = place_scenery(probe, size.x, size.y, seed,
                                [&](int x, int y) { return busy[std::size_t(y) * size.x + x] != 0; });
    fireflies.clear();
    if (zone->fireflies)
        fireflies = place_fireflies(probe, size.x, size.y,
                                    [&](int x, int y) { return busy[std::size_t(y) * size.x + x] != 0; });
    std::vector<int> still(std::size_t(std::max(0, size.x)) * std::size_t(std::max(0, size.y)), -1);
    for (const Scenery_Piece& piece : scenery) {
        if (piece.frames > 1)
            moving_scenery.push_back(piece);
        else
            still[std::size_t(piece.y) * size.x + piece.x] = piece.picture;
        if (piece.light) lights.push_back(piece);
    }

    // The windows: space cells as rectangles, runs of a row joined with the
    // same run of the row above.
    windows.clear();
    std::vector<std::size_t> open_runs, next_runs;
    for (int y = 0; y < size.y; ++y) {
        next_runs.clear();
        for (int x = 0; x < size.x;) {
            if (probe(x, y) != 0) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < size.x && probe(end, y) == 0) ++end;
            const auto above = std::find_if(open_runs.begin(), open_runs.end(),
                                            [&](std::size_t i) { return windows[i][0] == x && windows[i][2] == end; });
            if (above != open_runs.end()) {
                windows[*above][3] = y + 1;
                next_runs.push_back(*above);
            } else {
                windows.push_back({x, y, end, y + 1});
                next_runs.push_back(windows.size() - 1);
            }
            x = end;
        }
        open_runs.swap(next_runs);
    }
    // Beyond the grid, where a small room leaves the view open, is sky too.
    constexpr int far_out = 1 << 16;
    windows.push_back({-far_out, -far_out, 0, far_out});
    windows.push_back({size.x, -far_out, far_out, far_out});
    windows.push_back({0, -far_out, size.x, 0});
    windows.push_back({0, size.y, size.x, far_out});

    zone_decor = std::move(still);
}

void Room_View::draw_zone_background(int cp, float area_w, float area_h) {
    // Each layer repeats side by side and up and down, and moves a part of
    // the camera's way: the structure half of it, the far sky a quarter. It
    // is drawn only through the windows (the rectangles of space cells): the
    // walls would hide the rest, and filling the whole view twice costs a
    // software rasterizer more than all the cells.
    const float texel = float(std::max(1, cp / base_cell_pixels));
    const float fcp = float(cp);
    std::vector<std::array<float, 4>> shown;  // window pixels of the view: x0, y0, x1, y1
    for (const auto& w : windows) {
        const float x0 = std::max(0.0f, float(w[0]) * fcp - camera.upper_left().x);
        const float y0 = std::max(0.0f, float(w[1]) * fcp - camera.upper_left().y);
        const float x1 = std::min(area_w, float(w[2]) * fcp - camera.upper_left().x);
        const float y1 = std::min(area_h, float(w[3]) * fcp - camera.upper_left().y);
        if (x0 < x1 && y0 < y1) shown.push_back({x0, y0, x1, y1});
    }
    if (shown.empty()) return;
    const int index = int(zone - &all_zone_looks()[0]);
    const struct {
        const char* texture;
        float rate;
        Layer_Field field;
    } layers[] = {{zone->far_layer, 0.25f, far_layer_field(index)}, {zone->near_layer, 0.5f, near_layer_field(index)}};
    const Color white(1, 1, 1, 1);
    for (const auto& layer : layers) {
        Texture& texture = get_Textures()[layer.texture];
        const float fw = texel * layer.field.width, fh = texel * layer.field.height;
        // Whole pixels, so a still camera draws the same frame again.
        const float ox = -std::fmod(std::floor(camera.upper_left().x * layer.rate), fw);
        const float oy = -std::fmod(std::floor(camera.upper_left().y * layer.rate), fh);
        for (const auto& r : shown)
            for (const Layer_Piece& piece : layer.field.pieces) {
                const float pw = texel * (piece.x1 - piece.x0), ph = texel * (piece.y1 - piece.y0);
                // The repeats of this piece that can meet the rectangle.
                const float left = ox + texel * piece.x0, top = oy + texel * piece.y0;
                const float first_x = left + std::floor((r[0] - left - pw) / fw + 1) * fw;
                const float first_y = top + std::floor((r[1] - top - ph) / fh + 1) * fh;
                for (float py = first_y; py < r[3]; py += fh)
                    for (float px = first_x; px < r[2]; px += fw) {
                        const float x0 = std::max(r[0], px), y0 = std::max(r[1], py);
                        const float x1 = std::min(r[2], px + pw), y1 = std::min(r[3], py + ph);
                        if (x0 >= x1 || y0 >= y1) continue;
                        const float du = piece.u1 - piece.u0, dv = piece.v1 - piece.v0;
                        const float u0 = piece.u0 + du * (x0 - px) / pw, u1 = piece.u0 + du * (x1 - px) / pw;
                        const float v0 = piece.v0 + dv * (y0 - py) / ph, v1 = piece.v0 + dv * (y1 - py) / ph;
                        get_Video().draw_quad({Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)},
                                              {Point2f(u0, v0), Point2f(u0, v1), Point2f(u1, v1), Point2f(u1, v0)},
                                              {white, white, white, white}, &texture);
                    }
            }
    }
    get_Video().set_color(Color());
}

Scenery_Piece placed_piece(const Entity_Base& decoration) {
    const Point2f at = decoration.get_position();
    const int x = int(std::floor(at.x + 0.5f)), y = int(std::floor(at.y + 0.5f));
    const Property_Map& properties = decoration.get_properties();
    const auto found = properties.find("piece");
    const auto kind = found == properties.end() ? std::nullopt : find_scenery_kind(found->second);
    // Neighbouring pieces of a kind keep different paces.
    const float phase = float(((x * 7 + y * 13) % 10 + 10) % 10) / 10.0f;
    return scenery_piece(kind.value_or(Scenery_Kind::vent), x, y, phase);
}

void Room_View::draw_zone_scenery(int cp, const Cell_Area& shown) {
    const double t = room->get_scenery_time();
    const float fcp = float(cp);
    Texture& sheet = get_Textures()[zone->sheet];
    const Color white(1, 1, 1, 1);
    const auto visible = [&](float x, float y, float margin) {
        return x + 1 + margin > shown.x0 && x - margin < shown.x1 && y + 1 + margin > shown.y0 && y - margin < shown.y1;
    };
    for (const Scenery_Piece& piece : moving_scenery)
        if (visible(float(piece.x), float(piece.y), 0))
            sheet_quad(sheet, decor_base + scenery_frame(piece, t), float(piece.x), float(piece.y), fcp, white);
    // Pieces placed by hand, where they are now (the editor moves them).
    placed_lights.clear();
    for (Entity_Base* const entity : shown_entities) {
        if (!in_view(*entity, shown) || entity->get_type_name() != "decoration") continue;
        const Scenery_Piece piece = placed_piece(*entity);
        sheet_quad(sheet, decor_base + scenery_frame(piece, t), float(piece.x), float(piece.y), fcp, white);
        if (piece.light) placed_lights.push_back(piece);
    }

    // Light: soft discs of the lamp's colour at a low alpha, added to the
    // picture as light is.
    Texture& glow = get_Textures()["glow"];
    get_Video().set_additive(true);
    for (const std::vector<Scenery_Piece>* list : {&lights, &placed_lights})
        for (const Scenery_Piece& piece : *list) {
            if (!visible(float(piece.x), float(piece.y), 2)) continue;
            if (piece.blinks && scenery_frame(piece, t) != piece.picture) continue;
            Color c = piece.lamp_light ? zone->lamp : zone->accent;
            const bool lamp = piece.picture == zone_sheet::lamp;
            c.a = lamp ? 0.22f : 0.16f;
            glow_quad(glow, piece.x + 0.5f, piece.y + (lamp ? 0.85f : 0.5f), lamp ? 1.5f : 1.0f, fcp, c);
        }
    // Fireflies: a warm speck in a soft halo of the zone's light, dark
    // between glows.
    for (const Firefly& fly : fireflies) {
        if (!visible(fly.x - 0.5f, fly.y - 0.5f, firefly_reach + 0.5f)) continue;
        const Firefly_Light now = firefly_at(fly, t);
        if (now.brightness <= 0.02f) continue;
        Color halo = zone->accent;
        halo.a = 0.35f * now.brightness;
        glow_quad(glow, now.x, now.y, 0.8f, fcp, halo);
        glow_quad(glow, now.x, now.y, 0.2f, fcp, Color(now.brightness, 1.0f, 0.95f, 0.55f));
    }
    // Hazards glow red: spikes as one glow along each row of them, made
    // when the room's picture is; what moves, where it is now. A rocket
    // leaves a trail of fading fire behind it.
    for (const auto& run : spike_glows) {
        if (!shown.overlaps(Point2f(run[0], run[1]), Vector2f(run[2] - run[0], run[3] - run[1]), 1)) continue;
        const Color c(0.2f, 1.0f, 0.2f, 0.12f);
        const float x0 = std::floor(fcp * run[0]), y0 = std::floor(fcp * run[1]);
        const float x1 = std::floor(fcp * run[2]), y1 = std::floor(fcp * run[3]);
        get_Video().draw_quad({Point2f(x0, y0), Point2f(x0, y1), Point2f(x1, y1), Point2f(x1, y0)},
                              {Point2f(0, 0), Point2f(0, 1), Point2f(1, 1), Point2f(1, 0)}, {c, c, c, c}, &glow);
    }
    for (Entity_Base* const entity : shown_entities) {
        if (!entity->is_deadly() || !entity->is_dynamic() || !in_view(*entity, shown)) continue;
        const Point2f centre = entity->drawn_position(step_fraction) + entity->get_size() / 2;
        if (entity->get_type_name() == "rocket") {
            const Vector2f v = entity->get_velocity();
            for (int k = 4; k >= 1; --k) {
                const float back = 0.045f * float(k);
                const float fade = 1.0f - float(k) / 5.0f;
                glow_quad(glow, centre.x - v.x * back, centre.y - v.y * back, 0.25f + 0.12f * float(k), fcp,
                          Color(0.55f * fade, 1.0f, 0.55f + 0.1f * fade, 0.15f));
            }
            glow_quad(glow, centre.x, centre.y, 0.9f, fcp, Color(0.35f, 1.0f, 0.5f, 0.2f));
        } else {
            glow_quad(glow, centre.x, centre.y, 0.85f, fcp, Color(0.18f, 1.0f, 0.2f, 0.12f));
        }
    }
    get_Video().set_additive(false);
    get_Video().set_color(Color());
}
