// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/view_layout.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "presentation/room_view.h"
#include "world/room.h"

using namespace Varno;

// Fits the room view into a window, then carries a window point through to a point of the room. A
// View_Layout holds the numbers for both steps: mouse_in_view takes the layout made for the
// current window, and view_to_room_pixels takes the mx and my it wrote.
View_Layout view_layout_for(const Point2i& window) { return view_layout_for(window, get_Window().get_scaling()); }

View_Layout view_layout_for(const Point2i& window, Scaling scaling) {
    View_Layout v{};
    v.scale = integer_scale_for(window);
    v.cell_pixels = base_cell_pixels * v.scale;
    v.view_width = view_width_cells * v.cell_pixels;
    v.view_height = view_height_cells * v.cell_pixels;
    // Integer division rounds toward zero, as the centring wants.
    v.mouse_left = (window.x - v.view_width) / 2;
    v.mouse_top = (window.y - v.view_height) / 2;
    v.left = v.mouse_left;
    v.top = v.mouse_top;
    v.width = v.view_width;
    v.height = v.view_height;
    // A 336-pixel view in a 300-pixel window has mouse_left -18. The viewport is cut to 0 and 300,
    // but mouse_left stays -18, so window x 0 still lands on view pixel 18.
    if (v.left < 0) {
        v.left = 0;
        v.width = window.x;
    }
    if (v.top < 0) {
        v.top = 0;
        v.height = window.y;
    }
    // A 1920 x 1080 window first tries 1920 x 1097, which is too high, so it takes 1890 x 1080
    // with 15 pixels free at each side. The view's own pixel size stays as it was, so mouse_scale
    // has to make up the difference.
    if (scaling == Scaling::fill && window.x > 0 && window.y > 0) {
        // The largest 21:12 rectangle that fits, centred.
        int width = window.x, height = window.x * view_height_cells / view_width_cells;
        if (height > window.y) {
            height = window.y;
            width = window.y * view_width_cells / view_height_cells;
        }
        v.left = v.mouse_left = (window.x - width) / 2;
        v.top = v.mouse_top = (window.y - height) / 2;
        v.width = width;
        v.height = height;
        v.mouse_scale = float(v.view_width) / float(std::max(width, 1));
    }
    return v;
}

bool mouse_in_view(const View_Layout& layout, int x, int y, int& mx, int& my) {
    // As 16-bit unsigned numbers, so a point left of or above the view wraps
    // to a large number and falls outside too.
    mx = static_cast<std::uint16_t>(x - layout.mouse_left);
    my = static_cast<std::uint16_t>(y - layout.mouse_top);
    if (layout.mouse_scale != 1) {
        mx = int(float(mx) * layout.mouse_scale);
        my = int(float(my) * layout.mouse_scale);
    }
    // Neither number can be negative here, so the upper bounds are enough. mx and my are written
    // even when the answer is false.
    return mx < layout.view_width && my < layout.view_height;
}

Point2f view_to_room_pixels(const View_Layout& layout, const Room_View* view, int mx, int my) {
    Rect2f camera{{0, 0}, {0, 0}};
    if (view) camera = view->get_camera();
    const Point2f& a = camera.upper_left();
    return {a.x + camera.width() * float(mx) / float(layout.view_width),
            a.y + camera.height() * float(my) / float(layout.view_height)};
}
