// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

#include "entities/laserdisk.h"
#include "entities/spark.h"
#include "world/entity_factory.h"
#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

constexpr float dt = 0.03f;

std::shared_ptr<Room> entered_room() {
    auto room = room_from(grid(10, 10));
    room->enter(nullptr);
    return room;
}

std::shared_ptr<Probe> add_probe(Room& room, const Point2f& at, bool dynamic = true) {
    auto p = std::make_shared<Probe>(at, Vector2f(1, 1), dynamic);
    room.add_entity(p);
    return p;
}

bool indexed_anywhere(const Room& room, const Entity_Base* e) { return room.get_cell_index().holds(e); }

}  // namespace

TEST(Room_Step, RemovalsThenSpawnsThenContactsMovementAndIndex) {
    auto room = entered_room();
    room->set_cell({5, 6}, cell_kinds().block());
    auto quitter = add_probe(*room, {2, 2});
    auto spawner = add_probe(*room, {5, 2}, false);
    auto faller = add_probe(*room, {5, 4.995f});
    std::shared_ptr<Probe> child;
    quitter->on_step = [&](Entity_List&, Entity_List& removed) { removed.push_back(quitter); };
    spawner->on_step = [&](Entity_List& spawned, Entity_List&) {
        if (!child) {
            child = std::make_shared<Probe>(Point2f(7, 7));
            child->set_room(room);
            spawned.push_back(child);
        }
    };
    room->rebuild_cell_index();
    room->step(dt);

    const auto& list = room->get_entities();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], spawner);
    EXPECT_EQ(list[2], child);
    EXPECT_TRUE(quitter->contact_lists.empty());  // gone before the contacts
    EXPECT_FALSE(indexed_anywhere(*room, quitter.get()));
    // The spawned entity takes part in this step's contacts but not its own step yet.
    EXPECT_EQ(child->steps, 0);
    EXPECT_EQ(child->contact_lists.size(), 1u);
    // Not dynamic: no contacts, no movement, but indexed.
    EXPECT_TRUE(spawner->contact_lists.empty());
    EXPECT_TRUE(indexed_anywhere(*room, spawner.get()));
    // The faller's own contact list holds itself (from the last index); then it lands.
    ASSERT_EQ(faller->contact_lists.size(), 1u);
    EXPECT_NE(std::find(faller->contact_lists[0].begin(), faller->contact_lists[0].end(), faller.get()),
              faller->contact_lists[0].end());
    EXPECT_EQ(faller->collisions, std::vector<Direction>{down});
    EXPECT_FLOAT_EQ(faller->get_position().y, 5);
    EXPECT_TRUE(faller->is_on_ground());
    EXPECT_TRUE(indexed_anywhere(*room, child.get()));
}

TEST(Room_Step, SparksJoinTheListButNeverTheIndex) {
    auto room = entered_room();
    auto spawner = add_probe(*room, {5, 2}, false);
    spawner->on_step = [&](Entity_List& spawned, Entity_List&) {
        spawn_sparks(spawned, room, Point2f(5, 5), 3, 2.0f, "sparks");
    };
    room->step(dt);
    ASSERT_EQ(room->get_entities().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(room->get_entities()[i]->get_type_name(), "spark");
        EXPECT_FALSE(indexed_anywhere(*room, room->get_entities()[i].get()));
    }
}

TEST(Room_Step, CellIndexCoversTheBoxAndNearbyListsKeepOneCopyPerCell) {
    auto room = entered_room();
    struct Case {
        Point2f at;
        std::vector<Point2i> cells;
    } cases[] = {
        {{2, 3}, {{2, 3}}},
        {{2.5f, 3}, {{2, 3}, {3, 3}}},
        {{2.5f, 3.5f}, {{2, 3}, {2, 4}, {3, 3}, {3, 4}}},
    };
    for (const auto& c : cases) {
        room->get_entities().clear();
        add_probe(*room, c.at, false);
        room->rebuild_cell_index();
        EXPECT_EQ(room->get_cell_index().cells(), c.cells) << c.at.x << "," << c.at.y;
    }
    room->get_entities().clear();
    auto wide = add_probe(*room, {2.5f, 3}, false);
    auto narrow = add_probe(*room, {3, 3}, false);
    room->rebuild_cell_index();
    const Entity_Refs near = room->entities_near({2.5f, 3}, {1, 1});
    ASSERT_EQ(near.size(), 3u);
    // Sorted by identity, the two copies of the wide one side by side.
    EXPECT_TRUE(std::is_sorted(near.begin(), near.end(), std::less<const Entity_Base*>()));
    EXPECT_EQ(std::count(near.begin(), near.end(), wide.get()), 2);
    EXPECT_TRUE(room->entities_in_cells({2, 3}, {-1, 0}).empty());
    EXPECT_EQ(room->entities_in_cells({3, 3}, {0, 0}).size(), 2u);
}

TEST(Room_Step, HugeEntitiesCannotFloodTheIndex) {
    auto room = entered_room();
    auto huge = add_probe(*room, {0, 0}, false);
    huge->apply_property("width", "2000000000");
    huge->apply_property("height", "2000000000");
    room->rebuild_cell_index();
    // Kept whole: not one cell of the index holds it.
    EXPECT_TRUE(room->get_cell_index().cells().empty());
    EXPECT_TRUE(room->get_cell_index().holds(huge.get()));
    EXPECT_FALSE(room->entities_near({-5, -5}, {1e9f, 1e9f}).empty());
}

// Large boxes are kept apart from the cells and boxes far outside land on the
// ring around the grid; a lookup still gives one copy per visited cell.
TEST(Room_Step, LookupsCountCellsOfLargeAndOutlyingEntities) {
    struct Case {
        Point2f at;
        Vector2f size;
        Point2f query_at;
        Vector2f query_size;
        long copies;
    } cases[] = {
        {{1, 1}, {8, 8}, {2.5f, 2.5f}, {1, 1}, 4},  // 64 cells: on every cell
        {{1, 1}, {9, 9}, {2.5f, 2.5f}, {1, 1}, 4},  // 81 cells: kept whole
        {{-3, 0}, {400, 400}, {-1, 0}, {2, 1}, 2},  // cut to the ring and the grid
        {{-40, -40}, {1, 1}, {-9, -9}, {1, 1}, 1},  // both far outside, on the ring
        {{-40, -40}, {1, 1}, {3, 3}, {1, 1}, 0},
        {{3, 3}, {1, 1}, {-50, -50}, {200, 200}, 1},                       // a box over everything
        {{1, 1}, {9, 9}, {-50, -50}, {200, 200}, Cell_Index::wide_cells},  // a bounded count
    };
    // A small grid finds its cells through a table of the whole grid, a
    // large and sparse one through the hash: both answer alike.
    for (const int width : {10, 2000}) {
        for (const auto& c : cases) {
            auto room = room_from(grid(width, 100));
            room->enter(nullptr);
            auto e = add_probe(*room, c.at, false);
            e->apply_property("width", std::to_string(int(c.size.x)));
            e->apply_property("height", std::to_string(int(c.size.y)));
            room->rebuild_cell_index();
            const Entity_Refs near = room->entities_near(c.query_at, c.query_size);
            EXPECT_EQ(std::count(near.begin(), near.end(), e.get()), c.copies)
                << width << ": " << c.at.x << " " << c.size.x;
            EXPECT_EQ(long(near.size()), c.copies) << width;
            EXPECT_TRUE(room->get_cell_index().holds(e.get()));
        }
    }
}

TEST(Room_Step, SolidStaticEntityBlocksMoversButIsNeverMoved) {
    auto room = entered_room();
    auto wall = add_probe(*room, {4, 2}, false);
    wall->set_solid(true);
    wall->set_velocity({5, 5});
    auto mover = add_probe(*room, {2.9f, 2});
    mover->set_on_ground(true);
    mover->set_velocity({5, 0});
    room->rebuild_cell_index();
    for (int i = 0; i < 5; ++i) room->step(dt);
    EXPECT_EQ(wall->get_position(), Point2f(4, 2));
    EXPECT_TRUE(wall->collisions.empty());
    EXPECT_LE(mover->get_position().x, 3.0f + 1e-5f);
}

// Fixed things leave the step but stay where lookups find them; whatever
// moves or takes one, and a reset, puts the index and the step right again.
TEST(Room_Step, EntitiesAtRestSleepAndWakeWhenSomethingActsOnThem) {
    auto room = entered_room();
    const auto spike = create_entity("spike", {2, 2});
    const auto box = create_entity("box", {4, 2});
    const auto laserdisk = std::dynamic_pointer_cast<Laserdisk>(create_entity("laserdisk", {6, 2}));
    for (const auto& e : {spike, box, std::shared_ptr<Entity_Base>(laserdisk)}) room->add_entity(e);
    auto eater = add_probe(*room, {8, 8}, false);
    Entity_Base* eaten = nullptr;
    eater->on_step = [&](Entity_List&, Entity_List& removed) {
        if (eaten) removed.push_back(eaten->shared_from_this());
        eaten = nullptr;
    };
    const auto found_at = [&](const Point2f& at, const Entity_Base* e) {
        const Entity_Refs near = room->entities_near(at, {1, 1});
        return std::find(near.begin(), near.end(), e) != near.end();
    };
    room->step(dt);
    room->step(dt);
    EXPECT_TRUE(spike->is_asleep() && box->is_asleep());
    EXPECT_FALSE(laserdisk->is_asleep());  // waiting to be taken
    EXPECT_TRUE(found_at({2, 2}, spike.get()) && found_at({4, 2}, box.get()));

    // Moved as the editor moves it: found at its new place only.
    box->set_position({4, 5});
    room->step(dt);
    EXPECT_TRUE(found_at({4, 5}, box.get()));
    EXPECT_FALSE(found_at({4, 2}, box.get()));
    room->step(dt);
    EXPECT_TRUE(box->is_asleep());

    // Taken: it sleeps; a reset brings it back into the step.
    laserdisk->mark_taken();
    room->step(dt);
    room->step(dt);
    EXPECT_TRUE(laserdisk->is_asleep());
    room->reset();
    room->step(dt);
    EXPECT_FALSE(laserdisk->is_asleep());
    EXPECT_FALSE(laserdisk->is_collected());

    // Consumed by another entity while asleep, or taken out by the editor:
    // gone from the index with it.
    eaten = spike.get();
    room->step(dt);
    EXPECT_FALSE(indexed_anywhere(*room, spike.get()));
    room->step(dt);
    ASSERT_TRUE(box->is_asleep());
    room->remove_entity(box);
    EXPECT_FALSE(indexed_anywhere(*room, box.get()));
    room->step(dt);
    EXPECT_EQ(room->get_entities().size(), 2u);
}
