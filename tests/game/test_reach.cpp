// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reachability search on the game's physics, over tiny rooms.
#include <gtest/gtest.h>

#include "game/check_rooms.h"
#include "game/reach.h"
#include "tests/world/world_fixture.h"

using Varno::String;

namespace {

String door(int x, int y, const String& name, const String& target_door) {
    return entity_xml(
        "door", x, y,
        {{"door_name", name}, {"height", "2"}, {"target_room", "room_start"}, {"target_door", target_door}});
}

// A room 14 wide: floor on row 8, the doors "in" (left) and "out" (right)
// leading into each other, and in the middle whatever the case puts there.
std::vector<String> rows_with(const std::vector<String>& middle_rows) {
    std::vector<String> rows(10, "_------------_");
    rows[9] = "______________";
    // The last middle row lands on row 8, right above the solid row 9; five rows fill 4 to 8. Nine
    // rows are the limit, since a tenth would make the unsigned index wrap below zero.
    for (std::size_t i = 0; i < middle_rows.size(); ++i) rows[9 - middle_rows.size() + i] = middle_rows[i];
    rows[0] = "______________";
    return rows;
}

class Reach_Test : public Scratch_Rooms {};

TEST_F(Reach_Test, WhatAPlayerCanReachOnTheRealPhysics) {
    struct Case {
        const char* what;
        std::vector<String> middle;  // the lowest rows above the floor row
        String entities;
        bool out_reached;
    };
    const String ladder = entity_xml("ladder", 6, 2, {{"height", "7"}});
    const std::vector<Case> cases = {
        {"open floor", {}, entity_xml("disk", 9, 7), true},
        {"one block: a running jump clears it", {"_------_-----_"}, "", true},
        {"a wall to the ceiling",
         {"_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_",
          "_------_-----_", "_------_-----_"},
         "",
         false},
        {"a wall five high",
         {"_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_"},
         "",
         false},
        {"the same wall with a ladder up it",
         {"_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_", "_------_-----_"},
         ladder,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<String> rows = rows_with(c.middle);
        rows[7][0] = rows[8][0] = '-';  // the door openings
        rows[7][13] = rows[8][13] = '-';
        write_room("room_start.xml", room_xml(rows, door(0, 7, "in", "out") + door(13, 7, "out", "in") + c.entities));
        Station station;
        check_rooms("rooms", station);
        ASSERT_EQ(station.rooms.size(), 1u);
        const Reach_Result got = explore_room(station.rooms[0], "in", 0, false);
        EXPECT_EQ(got.doors.count("out") == 1, c.out_reached);
        EXPECT_GT(got.tries, 0);
        if (c.entities.find("disk") != String::npos) {
            EXPECT_TRUE(got.disk);
            EXPECT_TRUE(got.doors_with_disk.count("out"));
        }
    }
}

}  // namespace
