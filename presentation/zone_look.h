// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The look of the station's zones: which picture of a zone's sheet each
// cell gets from its neighbours, where scenery goes, and the colours of the
// zone's lights. A room names its zone with the room property "zone"; a room
// without one (or with a zone this game does not know) keeps the plain look.
// Pure functions of the cells, so the same room always looks the same.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/types.h"

struct Zone_Look {
    const char* id;
    const char* title;  // as players see it
    // Textures: the sheet of cells and scenery, the far sky, the near structure.
    const char* sheet;
    const char* far_layer;
    const char* near_layer;
    Varno::Color lamp;       // lamps' light
    Varno::Color accent;     // screens' and signs' light
    bool fireflies = false;  // fireflies drift over the back walls
};

// Null for an empty or unknown zone id.
const Zone_Look* find_zone_look(const std::string& id);
const std::vector<Zone_Look>& all_zone_looks();

// The sheet's layout (tools/zone_art.py draws it the same way): 8 pictures
// of 16 x 16 a row.
namespace zone_sheet {
constexpr int columns = 8, rows = 16;
constexpr int block_base = 0, wall_base = 48, block_corner_base = 96, wall_corner_base = 100, decor_base = 104;
// Neighbour mask bits: the neighbour continues the cell.
constexpr int up = 1, right = 2, down = 4, left = 8;
enum Decor : int {
    lamp = 0,
    lamp_dim,
    sconce,
    screen_0,
    screen_1,
    screen_2,
    fan_0,
    fan_1,
    fan_2,
    vent,
    sign,
    floor_a,
    floor_b,
    wall_a,
    wall_b,
    warning_on,
    warning_off,
    cable,
    decor_count
};
}  // namespace zone_sheet

// A piece of a layer behind the cells: a rectangle of a field that repeats
// side by side and up and down (in texels, a 16th of a cell each), showing
// a rectangle of the layer's texture (0 to 1).
struct Layer_Piece {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};
struct Layer_Field {
    float width, height;
    std::vector<Layer_Piece> pieces;
};
// The far layer (the planet) and the near one (girders and modules) of the
// zone with this index in all_zone_looks().
Layer_Field far_layer_field(int zone_index);
Layer_Field near_layer_field(int zone_index);

// What a cell looks like at (x, y), answered by the caller: 0 space, 1 wall,
// 2 block. Cells outside the grid count as the cell asked about continuing.
using Cell_Probe = std::function<int(int x, int y)>;

// One picture of the sheet over one cell.
struct Cell_Picture {
    int x, y;
    int picture;
};

// A piece of scenery: its first picture, and for the animated ones how many
// pictures it cycles through and how fast; lights glow.
struct Scenery_Piece {
    int x, y;
    int picture;
    int frames = 1;
    float seconds_per_frame = 0;
    float phase = 0;
    bool blinks = false;     // a warning light: lit on its first picture only
    bool light = false;      // glows
    bool lamp_light = true;  // the zone's lamp colour, else its accent
};

// What a piece of scenery is; the same piece whether the room's cells placed
// it or a designer did (the room entity "decoration").
enum class Scenery_Kind { lamp, cable, floor_a, floor_b, screen, fan, warning, sconce, wall_a, wall_b, sign, vent };
// The piece of that kind at (x, y); `phase` (0 to 1) sets an animated one's pace.
Scenery_Piece scenery_piece(Scenery_Kind kind, int x, int y, float phase);
// The kinds by the names room files use, in the editor's order.
const std::vector<std::pair<const char*, Scenery_Kind>>& scenery_kind_names();
std::optional<Scenery_Kind> find_scenery_kind(const std::string& name);

// The pictures of the cell at (x, y), the cell first then any inner corner.
void cell_pictures(const Cell_Probe& probe, int x, int y, std::vector<Cell_Picture>& out);

// Scenery for a grid of width x height cells: never on a block, never in a
// cell for which `busy` says yes (things the player uses or must avoid, and
// their neighbours); about one piece every six to ten back-wall cells.
std::vector<Scenery_Piece> place_scenery(const Cell_Probe& probe, int width, int height, int zone_seed,
                                         const std::function<bool(int x, int y)>& busy);

// A firefly's home, a back-wall cell; it wanders about it.
struct Firefly {
    float x, y;   // the centre of its home cell
    float phase;  // 0 to 1: its own place in the wander and the glow
};
// Fireflies for a grid: about one every forty back-wall cells away from
// windows, never where `busy` says yes, the same every time.
std::vector<Firefly> place_fireflies(const Cell_Probe& probe, int width, int height,
                                     const std::function<bool(int x, int y)>& busy);
// Where a firefly is at `seconds` of the room's clock and how bright it
// glows (0 to 1): within `firefly_reach` cells of its home, lit for a few
// seconds at a time and dark between.
struct Firefly_Light {
    float x, y, brightness;
};
constexpr float firefly_reach = 1.0f;
Firefly_Light firefly_at(const Firefly& fly, double seconds);

// The picture an animated piece shows at `seconds` of the room's clock.
int scenery_frame(const Scenery_Piece& piece, double seconds);
