// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/trigger.h"

#include "entities/player.h"
#include "world/collision.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

// Watches the player from step to step and reports to the kind through activate. step works out
// player_near and active, and render reads them to choose whether the prompt shows and how
// strongly. active also remembers the last step's touch, which is how a release is noticed once.
Trigger::Trigger(const String& type_name_, std::shared_ptr<Animation> animation_, const String& prompt_texture_,
                 const Vector2f& size_)
    : Entity_Base(type_name_, std::move(animation_), Point2f(0, 0), size_, false), prompt_texture(prompt_texture_) {}

Trigger::~Trigger() = default;

std::shared_ptr<Player> Trigger::room_player() const {
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return nullptr;
    // The cast gives null when the room's player is missing or is not a Player.
    return std::dynamic_pointer_cast<Player>(owner->get_player());
}

void Trigger::step(float, Entity_List&, Entity_List&) {
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    const std::shared_ptr<Entity_Base>& player = owner->get_player();
    if (!player) return;

    const Vector2f d = get_center() - player->get_center();
    // An offset of (2, 2) gives 8 and is near; (3, 0) gives 9 and is not. A touch needs this
    // nearness as well as the overlap.
    player_near = d.x * d.x + d.y * d.y < near_distance_squared;
    const bool touching = player_near && boxes_overlap(*this, *player);

    if (touching) {
        active = true;
        activate(Activation::touching);
    } else if (active) {
        // Cleared before the call, so a kind asking is_active() during a release gets false.
        active = false;
        activate(Activation::released);
    }
    // The request is left set: a lever lets later triggers of this step see it
    // too, and a terminal clears it by showing its message.
    const auto* controls = dynamic_cast<const Player*>(player.get());
    // A use comes after the touching call of the same step, never instead of it.
    if (active && controls && controls->use_request) activate(Activation::used);
}

void Trigger::render(Entity_Painter& painter) {
    Entity_Base::render(painter);
    if (!player_near) return;
    const float opacity = active ? prompt_opacity_active : prompt_opacity_near;
    if (prompt_texture == "action_button") {
        painter.use_key(Point2f(position.x, position.y - prompt_rise), opacity);
        return;
    }
    painter.sprite(prompt_texture, Point2f(position.x, position.y - prompt_rise), Vector2f(1, 1), up, Point2f(0, 0),
                   Vector2f(1, 1), opacity);
}
