// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/entity_arena.h"

#include <cstdint>
#include <vector>

#include "entities/spark.h"
#include "tests/world/world_fixture.h"

TEST(Entity_Arena, EntitiesLieInTheOrderTheyAreMade) {
    auto room = room_from(grid(10, 10));
    std::vector<std::shared_ptr<Spark>> sparks;
    for (int i = 0; i < 40; ++i) sparks.push_back(make_entity<Spark>(room, Varno::Point2f(1, 1), "sparks", i));
    // Within a slab each comes right after the one before; a new slab may lie anywhere.
    int following = 0;
    for (std::size_t i = 1; i < sparks.size(); ++i) {
        const auto gap =
            reinterpret_cast<std::uintptr_t>(sparks[i].get()) - reinterpret_cast<std::uintptr_t>(sparks[i - 1].get());
        if (gap > 0 && gap < 2 * sizeof(Spark)) ++following;
    }
    EXPECT_GE(following, 35);
}

TEST(Entity_Arena, SlabsGoBackWhenTheirEntitiesDoEvenAfterTheRoom) {
    std::size_t before = 0;
    std::vector<std::shared_ptr<Entity_Base>> kept;
    {
        auto room = room_from(grid(10, 10));
        // Counted once the room is made: the kinds' prototypes come with the first one and stay.
        before = Entity_Arena::slabs_in_use();
        // Enough sparks for many slabs, all but a few let go at once.
        std::vector<std::shared_ptr<Spark>> sparks;
        for (int i = 0; i < 2000; ++i) sparks.push_back(make_entity<Spark>(room, Varno::Point2f(1, 1), "sparks", i));
        EXPECT_GT(Entity_Arena::slabs_in_use(), before + 10);
        kept = {sparks.front(), sparks.back()};
    }
    // Two entities outlive their room and the rest: only their slabs stay.
    EXPECT_LE(Entity_Arena::slabs_in_use(), before + 2);
    EXPECT_FLOAT_EQ(kept.front()->get_size().x, Spark::spark_size);
    kept.clear();
    EXPECT_LE(Entity_Arena::slabs_in_use(), before + 1);
}

TEST(Entity_Arena, LargeBlocksComeFromTheHeap) {
    const std::size_t before = Entity_Arena::slabs_in_use();
    struct Big {
        char bytes[Entity_Arena::largest_block + 1];
    };
    auto big = make_entity<Big>();
    big->bytes[Entity_Arena::largest_block] = 1;
    EXPECT_LE(Entity_Arena::slabs_in_use(), before + 1);
    big.reset();
}
