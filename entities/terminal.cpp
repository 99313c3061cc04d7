// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/terminal.h"

#include "entities/entity_kind.h"
#include "world/room.h"

using Varno::String;
using Varno::Vector2f;

Terminal::Terminal() : Terminal("terminal", std::make_shared<Animation>("computer"), "action_button", Vector2f(1, 1)) {}

Terminal::Terminal(const String& type_name_, std::shared_ptr<Animation> animation_, const String& prompt_texture_,
                   const Vector2f& size_)
    : Trigger(type_name_, std::move(animation_), prompt_texture_, size_) {}

Terminal::~Terminal() = default;

std::shared_ptr<Entity_Base> Terminal::clone() const { return make_entity<Terminal>(*this); }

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

void Terminal::activate(Activation how) {
    if (how != Activation::used) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;

    const String& text = show_alt ? alt : message;
    show_alt = !show_alt && !alt.empty();
    owner->show_message(text, show_alt);
}

Entity_Kind Terminal::kind() { return define_kind<Terminal>({.keys = {"message", "alt"}}); }
