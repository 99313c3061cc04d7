// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/gate.h"

#include <algorithm>
#include <cmath>

#include "entities/entity_kind.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

// A plain gate only changes when a lever toggles it, which needs no step of its own.
Gate::Gate() : Gate("gate", "gate_open", "gate_closed") { at_rest = true; }

Gate::Gate(const String& type_name_, const String& open_texture_, const String& closed_texture_)
    : Entity_Base(type_name_, "", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)),
      open_texture(open_texture_),
      closed_texture(closed_texture_) {
    // Needed although open already starts false: the base starts with solid false, so without this
    // call a new gate would look closed and stop nothing.
    set_open(false);
}

Gate::~Gate() = default;

std::shared_ptr<Entity_Base> Gate::clone() const { return make_entity<Gate>(*this); }

bool Gate::apply_default(const String& value) {
    if (value == "open") {
        set_open(true);
        return true;
    }
    if (value == "closed") {
        set_open(false);
        return true;
    }
    return false;
}

// The base goes first to handle "direction"; it answers false to "default", so nothing is lost by
// returning the other result.
bool Gate::set_property(const String& key, const String& value) {
    const bool handled = Entity_Base::set_property(key, value);
    if (key == "default") return apply_default(value);
    return handled;
}

void Gate::reset_to_default() {
    // Looked up without adding the key, so a reset never changes what is saved.
    const auto found = properties.find("default");
    if (found == properties.end())
        set_open(false);
    else
        apply_default(found->second);
}

void Gate::render(Entity_Painter& painter) { render_tiles(painter, open ? open_texture : closed_texture); }

void Gate::render_tiles(Entity_Painter& painter, const String& texture) const {
    if (!(size.x > 0) || !(size.y > 0)) return;
    // A lying gate shows its tiles turned on their side.
    const Direction turn = size.y >= size.x ? direction : left;
    const int columns = static_cast<int>(std::ceil(std::min(size.x, max_tiles_per_side)));
    const int rows = static_cast<int>(std::ceil(std::min(size.y, max_tiles_per_side)));
    // Only the tiles in view are drawn, so a gate larger than the view costs
    // what one filling it does. One tile of slack each side, then the exact
    // pixel test that the drawing itself would make.
    const Cell_Area shown = painter.shown();
    const auto first_tile = [](float view_edge, float start, int count) {
        return static_cast<int>(std::clamp(std::floor(view_edge - start) - 1, 0.0f, float(count)));
    };
    const auto end_tile = [](float view_edge, float start, int count) {
        return static_cast<int>(std::clamp(std::ceil(view_edge - start) + 1, 0.0f, float(count)));
    };
    const int i0 = first_tile(shown.x0, position.x, columns), i1 = end_tile(shown.x1, position.x, columns);
    const int j0 = first_tile(shown.y0, position.y, rows), j1 = end_tile(shown.y1, position.y, rows);
    const float s = static_cast<float>(painter.cell_pixels());
    const auto on_screen = [&](float cell, float view0, float view1) {
        const float p0 = std::floor(s * cell);
        return p0 < view1 * s && p0 + s > view0 * s;
    };
    for (int i = i0; i < i1; ++i) {
        if (!on_screen(position.x + i, shown.x0, shown.x1)) continue;
        for (int j = j0; j < j1; ++j) {
            if (!on_screen(position.y + j, shown.y0, shown.y1)) continue;
            painter.sprite(texture, Point2f(position.x + i, position.y + j), Vector2f(1, 1), turn, Point2f(0, 0),
                           Vector2f(1, 1), 1.0f);
        }
    }
}

Entity_Kind Gate::kind() {
    return define_kind<Gate>({
        .keys = {"default"},
        .rules = {choice_rule("default", {"closed", "open"}, "closed")},
        .reset_with_room = [](Gate& gate) { gate.reset_to_default(); },
        .state =
            [](const Gate& gate) {
                return Kind_State{{"open", gate.is_open()}};
            },
    });
}
