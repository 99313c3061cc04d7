// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Disks and laserdisks: collection, the game-wide list, sparkles.
#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "entities/disk.h"
#include "entities/laserdisk.h"
#include "entities/player.h"
#include "entities/spark.h"
#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::String;

namespace {

// Puts disks and laserdisks into a small floored room, places the player on or beside them and
// steps them by hand. What a step does is read back from several places: sparks from the spawned
// list, sounds from the room's events, the rumble from the player and the collected room names
// from the stub services. The room has to be entered before its player is fetched and moved. The
// helpers below count sparks by texture and sounds by name.
std::vector<String> floor_room() {
    auto rows = grid(10, 5);
    rows[4] = String(10, '_');
    return rows;
}

// Entities of other kinds fail the cast and are passed over; each comparison adds 0 or 1.
int sparks_of(const Entity_List& list, const String& texture) {
    int n = 0;
    for (const auto& e : list)
        if (auto s = std::dynamic_pointer_cast<Spark>(e)) n += s->get_texture_name() == texture;
    return n;
}

// The room's sounds since its events were last taken.
int times_played(const Room& room, const String& name) {
    int n = 0;
    for (const auto& s : room.get_events()) n += s.kind == Step_Event::Kind::sound && s.sound == name;
    return n;
}

}  // namespace

TEST(Disk, TakenOnceWithSparksSoundAndRumbleAndRememberedByRoomName) {
    Stub_Services services;
    const String disks = entity_xml("disk", 3, 3) + entity_xml("disk", 6, 3);
    auto room = room_from(floor_room(), &services, disks, "disk_room.xml");
    room->enter(nullptr);
    auto disk = all_of<Disk>(*room)[0];
    auto player = std::dynamic_pointer_cast<Player>(room->get_player());
    player->set_position(Point2f(3, 2.5f));
    // Empties the event list, so that the sound counts below start from here.
    room->take_events();

    // The player stays on the disk for both steps. The second one must spawn nothing, and since
    // the events are not taken in between, a sound count still at 1 means that it was not played
    // again.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        Entity_List spawned, removed;
        disk->step(0.03f, spawned, removed);
        EXPECT_TRUE(disk->is_collected());
        EXPECT_EQ(sparks_of(spawned, "sparks"), step == 0 ? 64 : 0);
        EXPECT_EQ(sparks_of(spawned, "disk"), step == 0 ? 16 : 0);
        EXPECT_EQ(times_played(*room, "disk"), 1);
        // The list holds the room's file name without its ending, and one entry although the room
        // has two disks.
        EXPECT_EQ(services.collected, std::vector<String>{"disk_room"});
        if (step == 0) {
            EXPECT_FLOAT_EQ(player->rumble_left, 1.0f);
            EXPECT_FLOAT_EQ(player->rumble_right, 1.0f);
        }
        player->rumble_left = 0;
    }
    EXPECT_FLOAT_EQ(player->rumble_left, 0.0f);

    // Built again, both disks of that room show as taken.
    auto again = room_from(floor_room(), &services, disks, "disk_room.xml");
    // The second room shares the services of the first, which is how it knows of the earlier
    // collection.
    again->enter(nullptr);
    for (const auto& d : all_of<Disk>(*again)) EXPECT_TRUE(d->is_collected());

    Varno::Headless::clear_draws();
    paint(*disk, 16);
    // This has to stop the test when nothing was drawn, as back() on an empty list is undefined.
    ASSERT_FALSE(Varno::Headless::draws().empty());
    EXPECT_EQ(Varno::Headless::draws().back().texture, "disk_collected");
}

// The disk covers x from 3 to 4. A player at x 4 or x 2 shares only an edge with it and takes
// nothing, while one at 3.9 overlaps by a tenth of a cell and does.
TEST(Collectibles, TouchingIsAStrictOverlap) {
    const struct {
        const char* where;
        Point2f player;
        bool taken;
    } cases[] = {
        {"edge to the right", {4, 2.5f}, false},
        {"edge to the left", {2, 2.5f}, false},
        {"edge above", {3, 1.5f}, false},
        {"a little over", {3.9f, 2.5f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Stub_Services services;
        auto room = room_from(floor_room(), &services, entity_xml("disk", 3, 3) + entity_xml("laserdisk", 3, 3));
        room->enter(nullptr);
        room->get_player()->set_position(c.player);
        Entity_List spawned, removed;
        for (const auto& e : room->get_entities()) e->step(0.03f, spawned, removed);
        EXPECT_EQ(all_of<Disk>(*room)[0]->is_collected(), c.taken);
        EXPECT_EQ(all_of<Laserdisk>(*room)[0]->is_collected(), c.taken);
        EXPECT_EQ(room->get_laserdisks(), c.taken ? 1 : 0);
    }
}

TEST(Collectibles, SparkleEveryWholePeriodAndOnceForALongStep) {
    Stub_Services services;
    auto room = room_from(floor_room(), &services, entity_xml("disk", 3, 3) + entity_xml("laserdisk", 6, 3));
    room->enter(nullptr);
    // Far from both collectibles, so that no sparks of a collection mix with the sparkles counted
    // here.
    room->get_player()->set_position(Point2f(0, 2.5f));
    const struct {
        float seconds;
        int sparkles;  // each of the two, in this step
    } steps[] = {{0.3f, 0}, {0.2f, 1}, {0.2f, 0}, {0.2f, 1}, {1.0f, 1}, {0.01f, 1}, {0.01f, 0}};
    for (const auto& s : steps) {
        Entity_List spawned, removed;
        for (const auto& e : room->get_entities()) e->step(s.seconds, spawned, removed);
        EXPECT_EQ(sparks_of(spawned, "sparks"), 2 * s.sparkles) << "step of " << s.seconds;
    }
}

TEST(Laserdisk, TakenCountsForTheRoomAndVanishesAndComesBackOnReset) {
    Stub_Services services;
    auto room = room_from(floor_room(), &services, entity_xml("laserdisk", 3, 3));
    room->enter(nullptr);
    auto laserdisk = all_of<Laserdisk>(*room)[0];
    auto player = std::dynamic_pointer_cast<Player>(room->get_player());
    player->set_position(Point2f(3, 2.5f));

    Entity_List spawned, removed;
    laserdisk->step(0.03f, spawned, removed);
    EXPECT_TRUE(laserdisk->is_collected());
    EXPECT_EQ(sparks_of(spawned, "sparks"), 64);
    EXPECT_EQ(sparks_of(spawned, "laserdisk"), 16);
    EXPECT_FLOAT_EQ(player->rumble_left, 0.9f);
    EXPECT_EQ(room->get_laserdisks(), 1);
    // Unlike a disk, a laserdisk is counted by its room and adds nothing to the game-wide list.
    EXPECT_TRUE(services.collected.empty());

    Varno::Headless::clear_draws();
    paint(*laserdisk, 16);
    // A taken disk is still painted with another texture, but a taken laserdisk draws nothing.
    EXPECT_TRUE(Varno::Headless::draws().empty());

    room->reset();
    EXPECT_FALSE(laserdisk->is_collected());
    EXPECT_EQ(room->get_laserdisks(), 0);
}
