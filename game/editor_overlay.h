// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the room editor shows over the game: a panel while editor mode is on
// (the cell under the pointer, the selected entity) and the notice a save
// leaves for a moment. Drawn in whole window pixels over the room view, so
// it stays readable in any window.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/types.h"

class Room;
class Room_View;
struct Cell_Kind;
class Entity_Base;
struct Save_Notice;

// What the editor adds to the panel besides the room's own facts.
struct Overlay_Extras {
    Varno::String mode;     // the mode and how to leave it
    Varno::String click;    // what a click and a drag will do here
    Varno::String palette;  // the kind P places
    std::size_t property_row = 0;
    std::vector<Varno::String> doors;  // each door's link, checked both ways
};

// The panel's lines. `cell` is the cell under the pointer, if it is over the
// view; the selected entity's properties are listed by property_rows with
// the current row marked.
std::vector<Varno::String> editor_overlay_lines(const Room& room, const Varno::Point2i* cell,
                                                const Entity_Base* selected, const Overlay_Extras& extras);

// Where the overlay was drawn, in window pixels: its text's upper left and
// the height of one line.
struct Overlay_Box {
    float left = 0, top = 0, right = 0, bottom = 0, line = 0;
};
// Bottom left, or bottom right with `on_right` (out of the pointer's way).
// Returns the panel's top edge, in window pixels.
float draw_editor_overlay(const std::vector<Varno::String>& lines, bool on_right = false, Overlay_Box* box = nullptr);
// The help panel, one key or mouse action a row, in the band of the view
// between `top` and `bottom` (window pixels): above the overlay, never over
// it; in two columns when one does not fit.
void draw_editor_help(const std::vector<std::pair<Varno::String, Varno::String>>& rows, float top, float bottom);
// The palette strip's lower edge in window pixels, for a viewport.
float palette_strip_bottom(const std::array<float, 4>& viewport);
// The palette: every kind's picture in a row over the top right of the view,
// the one P places outlined (a door, which has no picture, shows as a frame),
// and under its right end the cells' own palette: space, wall and block, the
// one a click paints with outlined (`cell_choice` -1 for none).
void draw_palette_strip(const std::vector<Varno::String>& kinds, std::size_t current,
                        const std::array<float, 4>& viewport, int cell_choice = -1);
// What the palette holds at a view-pixel point of a view `view_size` large:
// a kind's index (0 up), a cell kind as -1 - code index (space -1, wall -2,
// block -3), or no_palette_slot.
constexpr int no_palette_slot = -1000;
int palette_slot_at(std::size_t kinds, const Varno::Point2f& point, const Varno::Point2f& view_size);
// The cells of the cells' palette, in its order.
const std::vector<const Cell_Kind*>& palette_cell_kinds();
// A frame around the cells from `a` to `b` (corners included), on the room view's camera.
void draw_region_outline(const Room_View* view, const Varno::Point2i& a, const Varno::Point2i& b,
                         const std::array<float, 4>& viewport);
// An outline around one cell of the room, on the room view's camera.
void draw_cell_outline(const Room_View* view, const Varno::Point2i& cell, const std::array<float, 4>& viewport);
// The whole room small over the upper left of the view, the part the camera
// shows outlined and the player a dot: for rooms larger than the view.
// `view_size` is the view in view pixels, the box it returns (left, top,
// right, bottom) is where the map was drawn, in the same pixels.
std::array<float, 4> draw_room_overview(const Room& room, const Room_View& view, const std::array<float, 4>& viewport,
                                        const Varno::Point2f& view_size);
// The room cell under a view-pixel point of the overview drawn in `box`.
Varno::Point2f overview_cell(const Room& room, const std::array<float, 4>& box, const Varno::Point2f& point);
// Draws the notice while it is fresh at logic time `now`; with `below`
// (window pixels, over 0) its top is there, clear of the palette strip.
void draw_save_notice(const Save_Notice& notice, float now, float below = 0);
