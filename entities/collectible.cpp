// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/collectible.h"

#include "entities/player.h"
#include "entities/spark.h"
#include "world/collision.h"
#include "world/room.h"
#include "world/sounds.h"

namespace {

constexpr int sparkle_count = 1;
constexpr float sparkle_speed = 3.0f;
constexpr int burst_count = 64;
constexpr float burst_speed = 7.0f;
constexpr int burst_pieces = 16;
constexpr float burst_pieces_speed = 4.0f;

}  // namespace

// The clock and last_sparkle belong to the caller and must persist between its steps. Nothing here
// remembers the taking, so the caller must stop calling once `taken` has run, or the burst would
// repeat on each step of contact.
void take_when_touched(const Entity_Base& item, const std::shared_ptr<Room>& owner, float seconds, float& clock,
                       float& last_sparkle, Entity_List& spawned, const Varno::String& pieces, float rumble,
                       const std::function<void()>& taken) {
    const std::shared_ptr<Entity_Base>& player = owner->get_player();

    // A room without a player counts as untouched, so the sparkles go on.
    if (!player || !boxes_overlap(item, *player)) {
        clock += seconds;
        // Whole periods, so a late step does not shift the later sparkles.
        if (clock - last_sparkle > collectible_sparkle_period) {
            // A clock of 0.45 moves the mark to 0.4, making the next sparkle due just after 0.8. A
            // long step still gives one sparkle per call, and later calls catch up.
            last_sparkle += collectible_sparkle_period;
            spawn_sparks(spawned, owner, item.get_center(), sparkle_count, sparkle_speed, "sparks");
        }
        return;
    }

    taken();
    spawn_sparks(spawned, owner, item.get_center(), burst_count, burst_speed, "sparks");
    spawn_sparks(spawned, owner, item.get_center(), burst_pieces, burst_pieces_speed, pieces);
    owner->emit_sound(Sound::disk);
    if (auto* controls = dynamic_cast<Player*>(player.get())) {
        controls->rumble_left = rumble;
        controls->rumble_right = rumble;
    }
}
