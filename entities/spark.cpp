// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/spark.h"

#include <cmath>

#include "world/room.h"
#include "world/sounds.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

namespace {

// Makes, draws and bounces sparks. Both burst functions go through make_sparks, which builds each
// spark with a random offset and velocity and passes it to a callback: one callback adds it to the
// room at once, the other appends it to the step's spawned list. Each function has its own
// counter, kept between calls, so that successive bursts carry on through the sheet's pictures.
constexpr int pictures_per_row = 4;
constexpr int picture_count = 16;
constexpr float shortest_life = 1.5f;
constexpr float bounce_keep_x = 0.9f;
constexpr float bounce_keep_y = 0.7f;

// Makes the sparks of one burst; `take` hands each to the room or the list.
template <class Take>
void make_sparks(int& counter, const std::shared_ptr<Room>& room, const Point2f& center, int count, float speed,
                 const String& texture_name, Take take) {
    for (int i = 0; i < count; ++i) {
        // With the counter at 14, a burst of 4 takes pictures 14, 15, 0 and 1 and leaves the
        // counter at 2.
        const int index = (counter + i) % picture_count;
        auto spark = make_entity<Spark>(room, center, texture_name, index);
        // Separate statements fix the order of the two draws; within one argument list C++ would
        // leave it open.
        const int r1 = game_random();
        const int r2 = game_random();
        // A draw of 0 gives -1, 16384 gives 0 and 32767 just under 1. The same g and h set both
        // offset and velocity, so a spark starts on the side it flies towards. At speed 4 the
        // vertical velocity runs from -8 to just under 0.
        const float g = 2.0f * r1 / 32768 - 1;
        const float h = 2.0f * r2 / 32768 - 1;
        spark->set_position(Point2f(center.x + g, center.y + h));
        // Biased upwards; y grows downward.
        spark->set_velocity(Vector2f(speed * g, speed * h - speed));
        take(spark);
    }
    // The guard keeps a negative count from pulling the counter below zero.
    if (count > 0) counter = (counter + count) % picture_count;
}

// A spark draws its own picture, so every spark shares one blank animation
// instead of making its own.
const std::shared_ptr<Animation>& blank_animation() {
    static const std::shared_ptr<Animation> blank = std::make_shared<Animation>(String());
    return blank;
}

}  // namespace

Spark::Spark(const std::shared_ptr<Room>& room_, const Point2f& position_, const String& texture_name_, int index)
    : Entity_Base("spark", blank_animation(), position_, Vector2f(spark_size, spark_size), true),
      texture_name(&shared_name(texture_name_)) {
    transient = true;
    indexed = false;
    // Nothing a spark touches changes what it does; only blockers stop it.
    reads_contacts = false;
    // The second modulo brings negative indices into range too: -3 becomes 13, and 18 becomes 2.
    const int picture = ((index % picture_count) + picture_count) % picture_count;
    // Picture 6 is column 2 of row 1, so its offset is (0.5, 0.25).
    texture_offset = Point2f((picture % pictures_per_row) * spark_size, (picture / pictures_per_row) * spark_size);
    lifetime = shortest_life + static_cast<float>(game_random()) / 32767;
    set_room(room_);
}

Spark::~Spark() = default;

std::shared_ptr<Entity_Base> Spark::clone() const { return make_entity<Spark>(*this); }

void Spark::render(Entity_Painter& painter) {
    painter.sprite(*texture_name, position, size, direction, texture_offset, Vector2f(spark_size, spark_size), 1.0f);
}

void Spark::on_collide(Direction side) {
    // Taking fabs makes the result point upwards whatever sign the velocity had: a fall at 4
    // leaves at -2.8. Each floor hit also takes a tenth off the sideways speed.
    if (side == down) {
        velocity.x *= bounce_keep_x;
        velocity.y = -bounce_keep_y * std::fabs(velocity.y);
    }
    Entity_Base::on_collide(side);
}

void burst_sparks(const std::shared_ptr<Room>& room, const Point2f& center, int count, float speed,
                  const String& texture_name) {
    static int counter = 0;
    // Without a room the sparks are still made, and the counter still advances, but they are
    // dropped.
    make_sparks(counter, room, center, count, speed, texture_name, [&](const std::shared_ptr<Spark>& s) {
        if (room) room->add_entity(s);
    });
}

void spawn_sparks(Entity_List& spawned, const std::shared_ptr<Room>& room, const Point2f& center, int count,
                  float speed, const String& texture_name) {
    static int counter = 0;
    make_sparks(counter, room, center, count, speed, texture_name,
                [&](const std::shared_ptr<Spark>& s) { spawned.push_back(s); });
}
