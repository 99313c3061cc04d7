// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/renderables.h"
#include "engine/resources.h"
#include "engine/video.h"
#include "world/cell_math.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::String;
using Varno::Vector2f;

namespace {

// A product of cell pixels and cells, cut toward zero as a whole number of
// pixels; held in range so a huge entity cannot overflow the conversion.
float pixels(int cell_pixels, float cells) {
    const float product = safe_coordinate(static_cast<float>(cell_pixels) * cells);
    // At 16 pixels a cell, 2.3 cells come to 36.8 and give 36; -0.3 cells come to -4.8 and give
    // -4, where a floor would give -5.
    return static_cast<float>(static_cast<long long>(product));
}

}  // namespace

// Plays a list of sheet cells in a loop: advance moves the clock, current_frame turns it into an
// index, and draw shows that cell. The texture's id is looked up once, here; an empty name gives
// id 0, which draw takes as nothing to show.
Animation::Animation(const String& texture_name_, const Vector2f& frame_size_, const Point2i& sheet_size_,
                     std::vector<Point2i> frames_, float seconds_per_frame_)
    : texture_name(texture_name_),
      texture_id(texture_name_.empty() ? 0 : Varno::get_Textures()[texture_name_].get_id()),
      frame_size(frame_size_),
      sheet_size(sheet_size_),
      frames(std::move(frames_)),
      seconds_per_frame(seconds_per_frame_) {
    // current_frame subtracts one from the size and draw indexes the list, so it must never be
    // empty.
    if (frames.empty()) frames.push_back(Point2i(0, 0));
    loop_length = seconds_per_frame * static_cast<float>(frames.size());
}

Animation::Animation(const String& texture_name_)
    : Animation(texture_name_, Vector2f(1, 1), Point2i(1, 1)) {}

void Animation::advance(float seconds) {
    clock += seconds;
    // Written as a negation so that a NaN length also stops here, before fmod could spoil the
    // clock.
    if (!(loop_length > 0)) {
        clock = 0;
        return;
    }
    // Keeps the remainder, so no time is lost at the wrap: four frames of 0.1 seconds with the
    // clock at 0.45 go on from 0.05.
    if (clock >= loop_length) clock = std::fmod(clock, loop_length);
}

std::size_t Animation::current_frame() const {
    if (!(seconds_per_frame > 0)) return 0;
    const float index = std::floor(clock / seconds_per_frame);
    // A negative or NaN clock shows the first frame; converting either to an unsigned index would
    // not be valid.
    if (!(index >= 0)) return 0;
    // Rounding in the division can reach the frame count while the clock is still just short of
    // the loop's end.
    return std::min(static_cast<std::size_t>(index), frames.size() - 1);
}

void Animation::draw(const Point2f& position, int cell_pixels, bool mirror, Direction direction, bool bind) const {
    if (texture_id == 0) return;
    const Point2i cell = frames[current_frame()];
    // A sheet of no size has no cells to pick from; treat it as one cell.
    const float sheet_w = sheet_size.x > 0 ? static_cast<float>(sheet_size.x) : 1.0f;
    const float sheet_h = sheet_size.y > 0 ? static_cast<float>(sheet_size.y) : 1.0f;
    // On a 4 x 2 sheet, cell (1, 1) with a frame size of 1 x 1 spans u 0.25 to 0.5 and v 0.5 to 1.
    const float uL = cell.x / sheet_w;
    const float vT = cell.y / sheet_h;
    const float uR = uL + frame_size.x / sheet_w;
    const float vB = vT + frame_size.y / sheet_h;

    const float y0 = pixels(cell_pixels, position.y);
    // Adds a cut size to a cut edge, so the height stays the same wherever the sprite stands.
    // Cutting the bottom edge by itself could make it a pixel taller or shorter as it moves.
    const float y1 = y0 + pixels(cell_pixels, frame_size.y);
    float x0, x1;
    // Mirroring swaps the quad's sides and leaves the texture corners alone: x0 becomes the right
    // edge. Under the turned directions below, left and right therefore trade places on the
    // screen.
    if (mirror) {
        x0 = pixels(cell_pixels, position.x + frame_size.x);
        x1 = x0 - pixels(cell_pixels, frame_size.x);
    } else {
        x0 = pixels(cell_pixels, position.x);
        x1 = x0 + pixels(cell_pixels, frame_size.x);
    }

    // Texture corners for the vertices (x0,y0), (x0,y1), (x1,y1), (x1,y0):
    // the top of the sheet cell points the picture's way.
    Point2f t[4];
    switch (direction) {
    case down:
        t[0] = {uR, vB}, t[1] = {uR, vT}, t[2] = {uL, vT}, t[3] = {uL, vB};
        break;
    case left:
        t[0] = {uR, vT}, t[1] = {uL, vT}, t[2] = {uL, vB}, t[3] = {uR, vB};
        break;
    case right:
        t[0] = {uL, vB}, t[1] = {uR, vB}, t[2] = {uR, vT}, t[3] = {uL, vT};
        break;
    default:
        t[0] = {uL, vT}, t[1] = {uL, vB}, t[2] = {uR, vB}, t[3] = {uR, vT};
        break;
    }

    Varno::Quadrilateral<Varno::Vertex2f_Texture> quad(
        Varno::Vertex2f_Texture(Point2f(x0, y0), t[0]), Varno::Vertex2f_Texture(Point2f(x0, y1), t[1]),
        Varno::Vertex2f_Texture(Point2f(x1, y1), t[2]), Varno::Vertex2f_Texture(Point2f(x1, y0), t[3]));
    auto& video = Varno::get_Video();
    // Without bind the caller must have applied this sheet's texture already, and it stays applied
    // afterwards.
    if (bind) {
        video.apply_texture(texture_id);
        video.render(quad);
        video.unapply_texture();
    } else {
        video.render(quad);
    }
}
