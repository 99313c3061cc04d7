// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rooms the benchmarks run on: text of room files shaped like busy rooms
// of the game, generated rooms of any size, the station's own rooms, and the
// scratch working folder the benchmarks read and write in.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/types.h"
#include "world/play_services.h"

class Room;

namespace Bench {

constexpr int busy_width = 40;
constexpr int busy_height = 16;

// A 40 x 16 room: walls, a block floor, ledges and pillars, a door on each
// side and `entity_count` placed entities of every kind that matters to the
// step (cannons, enemies, gates, levers, disks, scenery).
Varno::String busy_room_text(int entity_count);

// A room of any size built the same way: a block border, ledges every few
// rows, a door "in" on the left, and `entity_count` entities spread evenly
// over the free rows (one cannon in forty, firing every few seconds).
Varno::String generated_room_text(int width, int height, int entity_count);

// A room of any size with a block border, a ledge every few rows, a door
// "in" on the left and `crawlers` enemies spread over the ledges.
Varno::String crawler_room_text(int width, int height, int crawlers);
// Adds `count` fixed things (spikes, ladders, boxes, barrels, signs, closed
// gates) on the free rows between the ledges, where no crawler walks.
void add_still_things(Room& room, int count);

// Every benchmark runs inside one scratch folder (on tmpfs when there is
// one) holding rooms/ with copies of the station's rooms; made once.
void enter_scratch_folder();
const Varno::String& scratch_folder();

// The station room with the most entities, and the one with the most cells.
Varno::String station_densest();
Varno::String station_largest();

// A play-state stand-in for rooms built outside a play state.
class Services : public Play_Services {
public:
    bool is_collected(const Varno::String& room_name) const override;
    void add_collected(const Varno::String& room_name) override;
    const std::vector<Varno::String>& get_collected() const override { return collected; }

private:
    std::vector<Varno::String> collected;
};

// A busy room read from text and entered, with sparks thrown around.
std::shared_ptr<Room> make_busy_room(Services& services, int entity_count, int sparks);

// Throws sparks over the room until it holds at least `sparks` of them.
void top_up_sparks(Room& room, int sparks);

// Bytes of heap in use, for memory counters.
double heap_in_use();

}  // namespace Bench
