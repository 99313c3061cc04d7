#include "entities/disk.h"

#include "entities/player.h"
#include "entities/spark.h"
#include "presentation/sound_effects.h"
#include "presentation/sprite.h"
#include "world/collision.h"
#include "world/play_services.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Vector2f;

namespace {

constexpr int sparkle_count = 1;
constexpr float sparkle_speed = 3.0f;
constexpr int burst_count = 64;
constexpr float burst_speed = 7.0f;
constexpr int burst_pieces = 16;
constexpr float burst_pieces_speed = 4.0f;
constexpr float rumble_strength = 1.0f;

}  // namespace

Disk::Disk() : Entity_Base("disk", "disk", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Disk::~Disk() = default;

std::shared_ptr<Entity_Base> Disk::clone() const { return std::make_shared<Disk>(*this); }

void Disk::set_room(const std::shared_ptr<Room>& room_) {
    Entity_Base::set_room(room_);
    if (room_ && room_->get_play_state() && room_->get_play_state()->is_collected(room_->get_name()))
        collected = true;
}

void Disk::render(int cell_pixels) {
    if (!collected) {
        Entity_Base::render(cell_pixels);
        return;
    }
    draw_sprite(cell_pixels, "disk_collected", position, size, direction, Point2f(0, 0), Vector2f(1, 1), 1.0f);
}

void Disk::step(float seconds, Entity_List& spawned, Entity_List&) {
    if (collected) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    const std::shared_ptr<Entity_Base>& player = owner->get_player();

    if (!player || !boxes_overlap(*this, *player)) {
        effect_clock += seconds;
        // Whole periods, so a late step does not shift the later sparkles.
        if (effect_clock - last_effect > collectible_sparkle_period) {
            last_effect += collectible_sparkle_period;
            spawn_sparks(spawned, owner, get_center(), sparkle_count, sparkle_speed, "sparks");
        }
        return;
    }

    collected = true;
    if (Play_Services* play = owner->get_play_state()) play->add_collected(owner->get_name());
    spawn_sparks(spawned, owner, get_center(), burst_count, burst_speed, "sparks");
    spawn_sparks(spawned, owner, get_center(), burst_pieces, burst_pieces_speed, "disk");
    play_game_sound(Sound::disk);
    if (auto* controls = dynamic_cast<Player*>(player.get())) {
        controls->rumble_left = rumble_strength;
        controls->rumble_right = rumble_strength;
    }
}
