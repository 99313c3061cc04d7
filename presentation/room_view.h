// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one room: the star field behind it, its cells, its entities, the
// editor's selection outline and, on top, the player.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/types.h"

class Entity_Base;
class Room;
class Entity_Base;
struct Zone_Look;
struct Scenery_Piece;
struct Firefly;
struct Cell_Area;
namespace Varno {
class Static_Layer;
}

// The view always shows 21 x 12 cells; a cell is 16 x n window pixels with n
// the largest whole number (at least 1) for which that fits the window.
constexpr int view_width_cells = 21;
constexpr int view_height_cells = 12;
constexpr int base_cell_pixels = 16;

int integer_scale_for(const Varno::Point2i& window_size);
int cell_pixels_for(const Varno::Point2i& window_size);
// Cell pixels for the engine's current window size.
int current_cell_pixels();

// The scenery a "decoration" entity shows, from its "piece" and the cell it is on.
Scenery_Piece placed_piece(const Entity_Base& decoration);

class Room_View {
public:
    explicit Room_View(Room* room);
    ~Room_View();
    Room_View(const Room_View&) = delete;
    Room_View& operator=(const Room_View&) = delete;

    // view_cells: the part of the room shown, in cells (the lower-right corner
    // gives the star-field area); viewport: left, top, right, bottom in pixels.
    void render(const Varno::Rect2f& view_cells, const std::array<float, 4>& viewport);

    // Follows a point (the player's centre, in cells): the camera keeps it in
    // the middle of the view unless that would show beyond the room's edge.
    void update_camera(const Varno::Point2f& follow_cells, int cell_pixels);
    // How far the next logic step has come (Fixed_Step::fraction): what
    // moved in the last step is drawn that part of the way. 1 (as it
    // stands) until set.
    void set_step_fraction(float fraction) { step_fraction = fraction; }
    float get_step_fraction() const { return step_fraction; }
    void set_camera(const Varno::Rect2f& camera);
    // Upper-left and lower-right of the visible part of the room, in pixels
    // at the current cell size; all zeros until first set.
    const Varno::Rect2f& get_camera() const;

    // The cell picture is built again before it is next drawn. A change of
    // the room's cells does this by itself (its cells revision).
    void rebuild_cells();
    // Quadrilaterals of the whole room's cell picture (one per cell that is
    // not "space"); a frame draws only those in view.
    int cell_quad_count();
    // Changes each time the cell picture is made again from changed cells
    // (0 before the first); the camera's moves leave it as it is.
    std::uint64_t cell_picture_generation() const;

private:
    int view_width = view_width_cells;
    int view_height = view_height_cells;
    Room* room;
    Varno::Rect2f camera;
    float step_fraction = 1;
    // The cells' picture, kept in square pieces: a piece is made when the
    // view comes near it and dropped when the view is far from it, so a
    // large room holds the picture of what is around the camera only. All
    // are made again when the cells change (the editor's paint). A piece is
    // 32 cells a side, or larger while the view is (the editor's zoom), so a
    // view never spans more than three pieces a side.
    static constexpr int least_chunk_cells = 32;
    int chunk_cells = least_chunk_cells;
    struct Cell_Chunk {
        int x = 0, y = 0;  // in pieces
        std::unique_ptr<Varno::Static_Layer> layer;
    };
    std::vector<Cell_Chunk> chunks;
    Varno::Point2i picture_size;
    std::uint64_t picture_generation = 0;
    bool cells_changed = true;
    std::uint64_t cells_revision = 0;  // of the room's cells the picture shows
    // Marks the picture for building again when the room's cells changed.
    void follow_cells();
    int cell_quads = -1;  // counted when asked for after a change
    void build_cell_layer();
    const Varno::Static_Layer& chunk_at(int x, int y);
    void build_chunk(Varno::Static_Layer& layer, int x, int y) const;
    // Zone rooms: each cell's still decoration picture, or -1.
    std::vector<int> zone_decor;
    // A room of a zone: its cells chosen by their neighbours, the zone's
    // scenery, and behind them two layers of sky and structure.
    const Zone_Look* zone = nullptr;
    std::vector<Scenery_Piece> moving_scenery;  // drawn each frame
    std::vector<Scenery_Piece> lights;          // every piece that glows
    std::vector<Scenery_Piece> placed_lights;   // the glowing pieces placed by hand, in view
    std::vector<Firefly> fireflies;             // the zone's, if it has them
    // Rectangles of space cells (x0, y0, x1, y1, ends excluded), where the
    // sky layers show.
    std::vector<std::array<int, 4>> windows;
    std::vector<std::array<float, 4>> spike_glows;
    void build_zone_cells();
    void draw_zone_background(int cell_pixels, float area_w, float area_h);
    void draw_zone_scenery(int cell_pixels, const Cell_Area& shown);
    // The entities this frame may draw, in list order.
    std::vector<Entity_Base*> shown_entities;
};
