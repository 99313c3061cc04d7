// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/disk_gate.h"

#include <string>

#include "engine/resources.h"
#include "entities/entity_kind.h"
#include "world/play_services.h"
#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::String;

namespace {

constexpr const char* number_font = "multitude_small";
// The open gate shows its number this many times larger, in black at three
// quarters: a mark painted on the wall where the shutter was.
constexpr float open_number_scale = 4.0f;
constexpr float open_number_opacity = 0.75f;
constexpr int centre_justified = 1;

}  // namespace

Disk_Gate::Disk_Gate() : Gate("disk_gate", "", "disk_gate_closed") {}

Disk_Gate::~Disk_Gate() = default;

std::shared_ptr<Entity_Base> Disk_Gate::clone() const { return make_entity<Disk_Gate>(*this); }

bool Disk_Gate::set_property(const String& key, const String& value) {
    // The entity's own keys only: a disk gate's state follows the disk count.
    const bool handled = Entity_Base::set_property(key, value);
    if (key != "number") return handled;
    const int n = read_whole_number(value);
    if (n <= 0) return false;
    number = n;
    return true;
}

void Disk_Gate::step(float seconds, Entity_List& spawned, Entity_List& removed) {
    Entity_Base::step(seconds, spawned, removed);
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner || !owner->get_play_state()) return;
    const auto collected = static_cast<long long>(owner->get_play_state()->get_collected().size());
    // Equality, not "at least": one disk too many closes it again.
    const bool was_open = open;
    if (collected == number) {
        if (!open) set_open(true);
    } else if (open) {
        set_open(false);
    }
    if (settled && open != was_open) emit_sound(open ? Sound::disk_gate_open : Sound::disk_gate_close);
    settled = true;
}

void Disk_Gate::render(int cell_pixels) {
    if (!open) render_tiles(cell_pixels, closed_texture);

    Varno::Font& font = Varno::get_Fonts()[number_font];
    const String text = std::to_string(number);
    const Point2f p = get_center() * static_cast<float>(cell_pixels);
    const float h = font.get_text_height();
    if (!open) {
        font.render_text(text, Point2f(p.x, p.y - h * 0.5f), Varno::Color(1, 0, 0, 0), centre_justified);
    } else {
        const float top = p.y - h * open_number_scale * 0.5f;
        const Varno::Vector3f right(open_number_scale, 0, 0), down(0, open_number_scale, 0);
        font.render_text(text, Varno::Point3f(p.x, top, 0), right, down, Varno::Color(open_number_opacity, 0, 0, 0),
                         centre_justified);
    }
}

Entity_Kind Disk_Gate::kind() {
    return define_kind<Disk_Gate>({
        .keys = {"number"},
        .rules = {whole_rule("number", 1, 1000000, "the kind's own")},
        .state = [](const Disk_Gate& gate) { return Kind_State{{"open", gate.is_open()}}; },
    });
}
