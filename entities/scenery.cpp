// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/scenery.h"

#include <algorithm>
#include <cmath>

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// The constructors turn Entity_Base into five scenery kinds by a name, a texture and a few flags:
// solid for the two obstacles, deadly for the spike and at_rest for all five. Cloning hands the
// object itself to make_entity, so a copy starts from the piece's present state and not from the
// defaults. Ladder and Arrow replace the base rendering; the other three keep it.
const Vector2f one_cell(1, 1);
const Point2i one_picture(1, 1);

}  // namespace

Barrel::Barrel() : Entity_Base("barrel", "barrel", Point2f(), one_cell, false, one_picture) {
    solid = true;
    at_rest = true;
}
Barrel::~Barrel() = default;
std::shared_ptr<Entity_Base> Barrel::clone() const { return make_entity<Barrel>(*this); }

Box::Box() : Entity_Base("box", "box", Point2f(), one_cell, false, one_picture) {
    solid = true;
    at_rest = true;
}
Box::~Box() = default;
std::shared_ptr<Entity_Base> Box::clone() const { return make_entity<Box>(*this); }

Spike::Spike() : Entity_Base("spike", "spikes", Point2f(), one_cell, false, one_picture) {
    deadly = true;
    at_rest = true;
}
Spike::~Spike() = default;
std::shared_ptr<Entity_Base> Spike::clone() const { return make_entity<Spike>(*this); }

Ladder::Ladder() : Entity_Base("ladder", "ladder", Point2f(), one_cell, false, one_picture) { at_rest = true; }
Ladder::~Ladder() = default;
std::shared_ptr<Entity_Base> Ladder::clone() const { return make_entity<Ladder>(*this); }

void Ladder::render(Entity_Painter& painter) {
    if (size.x <= 1 && size.y <= 1) {
        Entity_Base::render(painter);
        return;
    }
    // Only the cells in view, so a ladder as tall as a shaft costs what the view shows.
    const Cell_Area shown = painter.shown();
    // Index of the first cell to draw, counted from the ladder's own start, with one spare cell
    // before the view and never below 0. A ladder starting at y 10 with the view's edge at 14.5
    // gives floor(4.5) - 1 = 3.
    const auto first = [](float edge, float start) { return std::max(0, int(std::floor(edge - start)) - 1); };
    // One past the last cell to draw, again with a spare one. For that ladder, 40 cells tall with
    // the view ending at 20.2, it is min(40, 12) = 12, so rows 3 to 11 are drawn. Far outside the
    // view the end falls at or below the first index and nothing is drawn.
    const auto end = [](float edge, float start, float count) {
        return std::min(int(std::ceil(count)), int(std::ceil(edge - start)) + 1);
    };
    for (int y = first(shown.y0, position.y); y < end(shown.y1, position.y, size.y); ++y)
        for (int x = first(shown.x0, position.x); x < end(shown.x1, position.x, size.x); ++x)
            painter.frame(*animation, Point2f(position.x + float(x), position.y + float(y)), !facing_right, direction,
                          false);
}

Arrow::Arrow() : Entity_Base("arrow", "", Point2f(), one_cell, false, one_picture) {
    direction = right;
    at_rest = true;
}
Arrow::~Arrow() = default;
std::shared_ptr<Entity_Base> Arrow::clone() const { return make_entity<Arrow>(*this); }

void Arrow::render(Entity_Painter& painter) {
    // Any direction other than up, down or left ends up as "arrow_right".
    const char* texture = direction == up     ? "arrow_up"
                          : direction == down ? "arrow_down"
                          : direction == left ? "arrow_left"
                                              : "arrow_right";
    // The texture already points the way; the picture is not turned again.
    painter.sprite(texture, position, size, up, Point2f(0, 0), Vector2f(1, 1), 1.0f);
}
