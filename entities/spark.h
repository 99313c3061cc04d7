// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Spark: a short-lived speck thrown out in bursts (a disk or laserdisk taken,
// a rocket exploding, the player dying). It falls and drifts with the spin,
// bounces off floors with 70 % of its speed and lives 1.5 to 2.5 s. Made only
// during play, never written to a room file.
//
// Its picture is one of the 4 x 4 pictures of its sheet: "sparks",
// "player_sparks", "disk", "laserdisk" or "rocket".
#pragma once

#include <memory>

#include "entities/entity_base.h"

class Spark : public Entity_Base {
public:
    static constexpr float spark_size = 0.25f;

    // `index` 0 to 15 picks the picture on the sheet.
    Spark(const std::shared_ptr<Room>& room, const Varno::Point2f& position, const Varno::String& texture_name,
          int index);
    ~Spark() override;
    std::shared_ptr<Entity_Base> clone() const override;
    void render(Entity_Painter& painter) override;
    void on_collide(Direction side) override;

    const Varno::String& get_texture_name() const { return *texture_name; }
    const Varno::Point2f& get_texture_offset() const { return texture_offset; }

private:
    const Varno::String* texture_name;  // a shared_name()
    Varno::Point2f texture_offset;
};

// Adds `count` sparks around `center` to the room at once.
void burst_sparks(const std::shared_ptr<Room>& room, const Varno::Point2f& center, int count, float speed,
                  const Varno::String& texture_name);
// The same, but into the spawned list of the step in progress.
void spawn_sparks(Entity_List& spawned, const std::shared_ptr<Room>& room, const Varno::Point2f& center, int count,
                  float speed, const Varno::String& texture_name);
