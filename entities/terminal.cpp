// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/terminal.h"

#include <cmath>
#include <cstdio>

#include "engine/core/i18n.h"
#include "entities/entity_kind.h"
#include "world/room.h"

using Varno::String;
using Varno::Vector2f;

// Shows the player a text from the room file, or two in turn. The base Trigger calls activate for
// touches and releases as well, but only a use gets through; it picks message or alt, looks up the
// translation by a context naming the room and place, and hands the result to the room. show_alt
// holds which text comes next.
Terminal::Terminal() : Terminal("terminal", std::make_shared<Animation>("computer"), "action_button", Vector2f(1, 1)) {}

Terminal::Terminal(const String& type_name_, std::shared_ptr<Animation> animation_, const String& prompt_texture_,
                   const Vector2f& size_)
    : Trigger(type_name_, std::move(animation_), prompt_texture_, size_) {}

Terminal::~Terminal() = default;

std::shared_ptr<Entity_Base> Terminal::clone() const { return make_entity<Terminal>(*this); }

// The base sees every key first, even the two handled here; for other keys its answer is returned.
bool Terminal::set_property(const String& key, const String& value) {
    const bool handled = Entity_Base::set_property(key, value);
    if (key == "message") {
        message = value;
        return true;
    }
    if (key == "alt") {
        alt = value;
        return true;
    }
    return handled;
}

namespace {
// A coordinate as the room file writes it: whole numbers without a point.
String coordinate(float v) {
    char text[32];
    // 12 is written as "12" and 12.5 as "12.5". The size limit keeps the cast to int in range,
    // since an overflowing cast would be undefined.
    if (v == std::trunc(v) && std::fabs(v) < 1e9f)
        std::snprintf(text, sizeof text, "%d", int(v));
    else
        std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}
}  // namespace

String Terminal::text_context(const String& room_name, const String& key) const {
    return room_name + " " + get_type_name() + " " + coordinate(get_start_position().x) + "," +
           coordinate(get_start_position().y) + " " + key;
}

void Terminal::activate(Activation how) {
    if (how != Activation::used) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;

    const String& text = show_alt ? alt : message;
    const String context = text_context(owner->get_name(), show_alt ? "alt" : "message");
    // Flipped only after text and context are chosen, so they belong to the current use and
    // show_alt to the next. With an empty alt it stays false and the message repeats.
    show_alt = !show_alt && !alt.empty();
    owner->show_message(Varno::tr_room(context, text), show_alt);
}

Entity_Kind Terminal::kind() { return define_kind<Terminal>({.keys = {"message", "alt"}}); }
