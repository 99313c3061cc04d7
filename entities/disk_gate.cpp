// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/disk_gate.h"

#include <string>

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

void Disk_Gate::render(Entity_Painter& painter) {
    if (!open) render_tiles(painter, closed_texture);
    const String text = std::to_string(number);
    if (!open)
        painter.label(number_font, text, get_center(), 1, Varno::Color(1, 0, 0, 0));
    else
        painter.label(number_font, text, get_center(), open_number_scale, Varno::Color(open_number_opacity, 0, 0, 0));
}

Entity_Kind Disk_Gate::kind() {
    return define_kind<Disk_Gate>({
        .keys = {"number"},
        .rules = {whole_rule("number", 1, 1000000, "the kind's own")},
        .state =
            [](const Disk_Gate& gate) {
                return Kind_State{{"open", gate.is_open()}};
            },
    });
}
