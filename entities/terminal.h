// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Terminal: a computer that shows a message. Used, it pauses the room and
// shows its "message" in the terminal panel; with an "alt" text, uses
// alternate message, alt, message, alt and so on; the message is shown as
// having more to read when the alt comes next.
//
// Room-file properties:
//   "message"  the text shown, as written (and translated through the room
//              catalog, keyed by text_context); default "Hello, world!".
//   "alt"      a second text shown on every other use; default none.
//   "direction", "width", "height" as for every entity (up, 1 x 1).
#pragma once

#include "entities/trigger.h"

struct Entity_Kind;

class Terminal : public Trigger {
public:
    static constexpr const char* default_message = "Hello, world!";

    Terminal();
    // For kinds that are terminals with another picture (the NPC).
    Terminal(const Varno::String& type_name, std::shared_ptr<Animation> animation, const Varno::String& prompt_texture,
             const Varno::Vector2f& size);
    ~Terminal() override;

    // The room-file keys the editor lists for it.
    static Entity_Kind kind();

    std::shared_ptr<Entity_Base> clone() const override;
    bool set_property(const Varno::String& key, const Varno::String& value) override;
    void activate(Activation how) override;

    const Varno::String& get_message() const { return message; }
    // What tells this text from the same English elsewhere in a translation
    // catalog: "room_01 terminal 12,7 message" (the position as saved).
    Varno::String text_context(const Varno::String& room_name, const Varno::String& key) const;
    const Varno::String& get_alt() const { return alt; }
    bool is_showing_alt_next() const { return show_alt; }

private:
    Varno::String message = default_message;
    Varno::String alt;
    bool show_alt = false;
};
