// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/scenery.h"

#include "engine/video/video.h"
#include "tests/world/world_fixture.h"
#include "world/entity_factory.h"

using Varno::Point2f;
using Varno::String;

// Checks what create_entity makes of each scenery type name: its traits, its independence from the
// prototype it comes from, and the picture it is painted with. The tests build entities without a
// room, so positions stay exactly as given. The drawing test clears the recorded draws, paints one
// entity and reads back the texture and corners.
TEST(Scenery, KindsAsTheFactoryMakesThem) {
    use_recording_engine();
    struct Case {
        const char* type;
        const char* texture;
        bool solid, deadly;
        Direction direction;
    } cases[] = {{"barrel", "barrel", true, false, up}, {"box", "box", true, false, up},
                 {"spike", "spikes", false, true, up},  {"ladder", "ladder", false, false, up},
                 {"arrow", "", false, false, right},    {"door", "", false, false, up}};
    for (const auto& c : cases) {
        auto e = create_entity(c.type, {30, -2});
        ASSERT_NE(e, nullptr) << c.type;
        EXPECT_EQ(e->get_type_name(), c.type);
        EXPECT_EQ(e->get_animation()->get_texture_name(), c.texture);
        EXPECT_EQ(e->is_solid(), c.solid) << c.type;
        EXPECT_EQ(e->is_deadly(), c.deadly) << c.type;
        EXPECT_FALSE(e->is_dynamic());
        EXPECT_EQ(e->get_direction(), c.direction) << c.type;
        EXPECT_EQ(e->get_position(), Point2f(30, -2));  // no room yet: not clamped
        EXPECT_EQ(e->get_start_position(), Point2f(30, -2));
    }
    // "Door" differs from the accepted "door" only in its capital, so names match by exact case.
    // The player and the things that get fired or burst are not to be had by name either.
    for (const char* none : {"Door", "player", "bullet", "rocket", "spark", ""})
        EXPECT_EQ(create_entity(none, {0, 0}), nullptr) << none;
}

TEST(Scenery, CreatedEntitiesAreIndependentOfEachOtherAndThePrototype) {
    use_recording_engine();
    auto a = create_entity("ladder", {1, 1});
    auto b = create_entity("ladder", {2, 2});
    a->apply_property("height", "4");
    // Only a's clock is moved on; a shared animation would show up as a nonzero clock in b.
    a->get_animation()->advance(0.1f);
    EXPECT_EQ(b->get_size().y, 1);
    EXPECT_EQ(b->get_animation()->get_clock(), 0);
    EXPECT_NE(a->get_animation(), prototypes().at("ladder")->get_animation());
    EXPECT_EQ(prototypes().at("ladder")->get_size().y, 1);
    // A property applied to a copy must not be noted on the prototype, or later ladders would
    // start out with it.
    EXPECT_TRUE(prototypes().at("ladder")->get_properties().empty());
}

TEST(Scenery, ArrowsPickTheirPictureByDirectionUnturned) {
    use_recording_engine();
    struct Case {
        const char* direction;  // "" leaves the default
        const char* texture;
    } cases[] = {{"", "arrow_right"}, {"up", "arrow_up"}, {"down", "arrow_down"}, {"left", "arrow_left"}};
    for (const auto& c : cases) {
        auto arrow = create_entity("arrow", {1, 2});
        if (*c.direction) arrow->apply_property("direction", c.direction);
        Varno::get_Video().set_2d();
        Varno::Headless::clear_draws();
        paint(*arrow, 16);
        ASSERT_EQ(Varno::Headless::draws().size(), 1u);
        const auto& d = Varno::Headless::draws()[0];
        EXPECT_EQ(d.texture, c.texture);
        EXPECT_EQ(d.texture_coordinates[0], Point2f(0, 0)) << c.texture;  // the up layout: not turned again
        // At 16 pixels a cell, cell (1, 2) starts at pixel (16, 32).
        EXPECT_EQ(d.corners[0], Point2f(16, 32));
    }
}
