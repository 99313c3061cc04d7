// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/entity_factory.h"

#include "entities/entity_kind.h"
#include "tests/world/world_fixture.h"

using Varno::String;

namespace {

// The kinds a room file can name, in the order the factory makes them.
const std::vector<String> placeable = {"door",       "barrel",   "box",        "ladder",    "enemy",
                                       "spike",      "terminal", "disk",       "laserdisk", "lever",
                                       "gate_lever", "npc",      "gate",       "disk_gate", "laserdisk_gate",
                                       "cannon",     "arrow",    "checkpoint", "decoration"};

}  // namespace

TEST(Entity_Factory, HoldsEveryPlaceableKindInOrder) {
    EXPECT_EQ(prototype_names(), placeable);
    EXPECT_EQ(prototypes().size(), placeable.size());
    for (const auto& name : placeable) {
        ASSERT_TRUE(prototypes().count(name)) << name;
        EXPECT_EQ(prototypes().at(name)->get_type_name(), name);
    }
}

TEST(Entity_Factory, EveryKindIsKnownByItsOwnNameAndOthersAreNot) {
    for (const auto& name : placeable) {
        const Entity_Kind* kind = find_kind(name);
        ASSERT_NE(kind, nullptr) << name;
        // A kind() inherited from a base class would make the base's entity.
        EXPECT_EQ(kind->make()->get_type_name(), name);
    }
    for (const char* name : {"player", "bullet", "rocket", "spark", "Door", ""})
        EXPECT_EQ(find_kind(name), nullptr) << name;
}

// Each kind read from a room file, entered and played for a few seconds,
// then saved and read again, keeps its place and its kind.
class Entity_Factory_File : public Scratch_Rooms {};

TEST_F(Entity_Factory_File, EveryKindCanBePlacedInARoomFileAndPlayed) {
    String entities;
    for (std::size_t i = 0; i < placeable.size(); ++i) entities += entity_xml(placeable[i], int(i) + 1, 3);
    std::vector<String> rows = grid(int(placeable.size()) + 2, 6, '.');
    rows.back() = String(rows.back().size(), '_');

    Stub_Services services;
    write_room("every.xml", room_xml(rows, entities));
    auto room = std::make_shared<Room>(&services, "every.xml", "");
    EXPECT_TRUE(Varno::Headless::console_lines().empty());
    room->enter(nullptr);
    for (int i = 0; i < 100; ++i) room->step(0.03f);
    ASSERT_TRUE(room->save());

    Room again(&services, "every.xml", "");
    std::vector<String> kinds;
    for (const auto& e : again.get_entities()) kinds.push_back(e->get_type_name());
    EXPECT_EQ(kinds, placeable) << read_room("every.xml");
}
