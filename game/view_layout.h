// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the 21 x 12 cell view sits in a window, and how a point of the view
// maps onto the room: shared by play (aiming) and the room editor.
#pragma once

#include "engine/core/types.h"
#include "engine/platform/window.h"

class Room;
class Room_View;

struct View_Layout {
    int scale;                    // n: whole multiples of 16-pixel cells
    int cell_pixels;              // 16 n
    int view_width, view_height;  // the view in pixels
    // Letterboxed viewport: centred, clamped to the window on an axis that
    // does not fit.
    int left, top, width, height;
    // Offsets the mouse uses: the same centring, not clamped.
    int mouse_left, mouse_top;
    // View pixels per window pixel under the mouse: 1 with whole pixels, less
    // when the view is stretched to fill the window.
    float mouse_scale = 1;
};
// With the window's scaling: whole pixels (16 n per cell, black borders) or
// the view stretched as large as fits with its aspect kept. The cells stay
// 16 n room pixels either way; only the viewport grows.
View_Layout view_layout_for(const Varno::Point2i& window_size, Varno::Scaling scaling);
View_Layout view_layout_for(const Varno::Point2i& window_size);

// The mouse point relative to the letterboxed view, or false when it lies
// outside the view (left of or above it included).
bool mouse_in_view(const View_Layout& layout, int x, int y, int& mx, int& my);
// The room-pixel point under a view point, on the room view's camera (all
// zeros while there is no room or view).
Varno::Point2f view_to_room_pixels(const View_Layout& layout, const Room_View* view, int mx, int my);
