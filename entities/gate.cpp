#include "entities/gate.h"

#include <algorithm>

#include "presentation/sprite.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

Gate::Gate() : Gate("gate", "gate_open", "gate_closed") {}

Gate::Gate(const String& type_name_, const String& open_texture_, const String& closed_texture_)
    : Entity_Base(type_name_, "", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)),
      open_texture(open_texture_),
      closed_texture(closed_texture_) {
    set_open(false);
}

Gate::~Gate() = default;

std::shared_ptr<Entity_Base> Gate::clone() const { return std::make_shared<Gate>(*this); }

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

void Gate::render(int cell_pixels) { render_tiles(cell_pixels, open ? open_texture : closed_texture); }

void Gate::render_tiles(int cell_pixels, const String& texture) const {
    if (!(size.x > 0) || !(size.y > 0)) return;
    // A lying gate shows its tiles turned on their side.
    const Direction turn = size.y >= size.x ? direction : left;
    const float columns = std::min(size.x, max_tiles_per_side);
    const float rows = std::min(size.y, max_tiles_per_side);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            draw_sprite(cell_pixels, texture, Point2f(position.x + i, position.y + j), Vector2f(1, 1), turn,
                        Point2f(0, 0), Vector2f(1, 1), 1.0f);
}
