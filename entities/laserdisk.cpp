#include "entities/laserdisk.h"

#include "entities/disk.h"
#include "entities/player.h"
#include "entities/spark.h"
#include "presentation/sound_effects.h"
#include "world/collision.h"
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
constexpr float rumble_strength = 0.9f;

}  // namespace

Laserdisk::Laserdisk()
    : Entity_Base("laserdisk", "laserdisk", Point2f(0, 0), Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Laserdisk::~Laserdisk() = default;

std::shared_ptr<Entity_Base> Laserdisk::clone() const { return std::make_shared<Laserdisk>(*this); }

void Laserdisk::set_room(const std::shared_ptr<Room>& room_) {
    Entity_Base::set_room(room_);
    if (room_) room_->add_laserdisk_total();
}

void Laserdisk::render(int cell_pixels) {
    if (!collected) Entity_Base::render(cell_pixels);
}

void Laserdisk::step(float seconds, Entity_List& spawned, Entity_List&) {
    if (collected) return;
    const std::shared_ptr<Room> owner = room.lock();
    if (!owner) return;
    const std::shared_ptr<Entity_Base>& player = owner->get_player();

    if (!player || !boxes_overlap(*this, *player)) {
        sparkle_clock += seconds;
        if (sparkle_clock - last_sparkle > collectible_sparkle_period) {
            last_sparkle += collectible_sparkle_period;
            spawn_sparks(spawned, owner, get_center(), sparkle_count, sparkle_speed, "sparks");
        }
        return;
    }

    collected = true;
    spawn_sparks(spawned, owner, get_center(), burst_count, burst_speed, "sparks");
    spawn_sparks(spawned, owner, get_center(), burst_pieces, burst_pieces_speed, "laserdisk");
    play_game_sound(Sound::disk);
    owner->add_laserdisk();
    if (auto* controls = dynamic_cast<Player*>(player.get())) {
        controls->rumble_left = rumble_strength;
        controls->rumble_right = rumble_strength;
    }
}
