// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/view_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/video/fonts.h"
#include "engine/video/renderables.h"
#include "engine/video/video.h"
#include "entities/animation.h"
#include "presentation/key_prompt.h"
#include "presentation/sprite.h"
#include "world/cell_math.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::String;
using Varno::Vector2f;

namespace {

constexpr int centre_justified = 1;

// A product of cell pixels and cells, cut toward zero as a whole number of
// pixels; held in range so a huge entity cannot overflow the conversion.
float pixels(int cell_pixels, float cells) {
    // Converting a float outside the range of long long is undefined, so the limit must come
    // before the cast. The cut goes toward zero on both sides: 16 pixels times 1.3 cells gives 20,
    // and times -0.1 gives -1.
    const float product = safe_coordinate(static_cast<float>(cell_pixels) * cells);
    return static_cast<float>(static_cast<long long>(product));
}

}  // namespace

// Inside the class, the name pixels means the field, which hides the function of that name above.
// draw_frame is no member, so there it means the function.
Cell_Area View_Painter::shown() const { return visible_cells(pixels); }

void View_Painter::sprite(const String& texture, const Point2f& position, const Vector2f& size, Direction turn,
                          const Point2f& texture_offset, const Vector2f& texture_size, float opacity) {
    draw_sprite(pixels, texture, position, size, turn, texture_offset, texture_size, opacity);
}

void View_Painter::frame(const Animation& animation, const Point2f& position, bool mirror, Direction turn, bool bind) {
    draw_frame(animation, position, pixels, mirror, turn, bind);
}

void View_Painter::use_key(const Point2f& position, float opacity) {
    if (use_picture().texture != "action_button") {
        // The player's own use control, centred over the cell.
        const float cp = float(pixels), side = cp;
        // The cap may be wider than a cell, so its left edge is found from its own width. With
        // 32-pixel cells, x = 2 and a cap 48 wide, the cell's middle is 80 and the left edge 56.
        const float left = (position.x + 0.5f) * cp - use_key_width(side) / 2;
        const float top = position.y * cp;
        render_use_key(Point2f(left, top), Point2f(left + side, top + side), opacity);
        return;
    }
    // The stock picture is an ordinary sprite: the whole texture over one cell, unturned.
    draw_sprite(pixels, "action_button", position, Vector2f(1, 1), up, Point2f(0, 0), Vector2f(1, 1), opacity);
}

void View_Painter::label(const String& font_name, const String& text, const Point2f& centre, float scale,
                         const Varno::Color& color) {
    Varno::Font& font = Varno::get_Fonts()[font_name];
    const Point2f p = centre * static_cast<float>(pixels);
    // The text is placed by its top, so half its height is taken off to put its middle on the
    // centre.
    const float h = font.get_text_height();
    if (scale == 1) {
        font.render_text(text, Point2f(p.x, p.y - h * 0.5f), color, centre_justified);
        return;
    }
    const float top = p.y - h * scale * 0.5f;
    // The two vectors are the text's across and down axes, and their length is the scale. For a
    // height of 20 at scale 1.5, top lies 15 pixels above the centre.
    font.render_text(text, Varno::Point3f(p.x, top, 0), Varno::Vector3f(scale, 0, 0), Varno::Vector3f(0, scale, 0),
                     color, centre_justified);
}

void draw_frame(const Animation& animation, const Point2f& position, int cell_pixels, bool mirror, Direction direction,
                bool bind) {
    const unsigned int texture_id = animation.get_texture_id();
    // Leaves before the frame list is indexed, so an animation without a texture may have an empty
    // one.
    if (texture_id == 0) return;
    const std::vector<Point2i>& frames = animation.get_frames();
    const Point2i& sheet_size = animation.get_sheet_size();
    const Vector2f& frame_size = animation.get_frame_size();
    // The index is not checked: current_frame() must be below the number of frames.
    const Point2i cell = frames[animation.current_frame()];
    // A sheet of no size has no cells to pick from; treat it as one cell.
    const float sheet_w = sheet_size.x > 0 ? static_cast<float>(sheet_size.x) : 1.0f;
    const float sheet_h = sheet_size.y > 0 ? static_cast<float>(sheet_size.y) : 1.0f;
    // Frame positions and sizes are in sheet cells, so dividing by the sheet's size gives texture
    // coordinates. On a 4 x 2 sheet, cell (1, 1) of size 1 x 1 spans 0.25 to 0.5 across and 0.5 to
    // 1 down.
    const float uL = cell.x / sheet_w;
    const float vT = cell.y / sheet_h;
    const float uR = uL + frame_size.x / sheet_w;
    const float vB = vT + frame_size.y / sheet_h;

    const float y0 = pixels(cell_pixels, position.y);
    // The size is cut on its own and then added, so a frame keeps its pixel size wherever it
    // stands. Cutting both edges would let it change by a pixel as it moves.
    const float y1 = y0 + pixels(cell_pixels, frame_size.y);
    float x0, x1;
    if (mirror) {
        // Mirrored, x0 is the right edge and x1 the left, so the texture's left side lands on the
        // right. This also reverses the order in which the corners run round the quad.
        x0 = pixels(cell_pixels, position.x + frame_size.x);
        x1 = x0 - pixels(cell_pixels, frame_size.x);
    } else {
        x0 = pixels(cell_pixels, position.x);
        x1 = x0 + pixels(cell_pixels, frame_size.x);
    }

    // The turn changes only texture corners and the mirror only vertices, so both can apply: the
    // turned picture is then flipped left to right.
    const std::array<Point2f, 4> t = turned_texture_corners(direction, Point2f(uL, vT), Point2f(uR, vB));

    Varno::Quadrilateral<Varno::Vertex2f_Texture> quad(Varno::Vertex2f_Texture(Point2f(x0, y0), t[0]),
                                                       Varno::Vertex2f_Texture(Point2f(x0, y1), t[1]),
                                                       Varno::Vertex2f_Texture(Point2f(x1, y1), t[2]),
                                                       Varno::Vertex2f_Texture(Point2f(x1, y0), t[3]));
    auto& video = Varno::get_Video();
    if (bind) {
        video.apply_texture(texture_id);
        video.render(quad);
        video.unapply_texture();
    } else {
        video.render(quad);
    }
}
