// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plain gates, disk gates and laserdisk gates.
#include <gtest/gtest.h>

#include "entities/disk_gate.h"
#include "entities/gate.h"
#include "entities/laserdisk.h"
#include "entities/laserdisk_gate.h"
#include "entities/player.h"
#include "tests/world/world_fixture.h"
#include "world/entity_factory.h"

using Varno::Point2f;
using Varno::String;

namespace {

// Checks when the three kinds of gate open and close, and what they draw. A gate is either built
// alone through the factory and given its properties, or read from a room's XML when the room's
// reset and step order matter. Plain gates follow their default and toggling, disk gates compare
// the number of collected disks with their own, and laserdisk gates wait for all laserdisks of the
// room. The drawing tests set the view, clear the recorded draws, paint the gate and then count
// the records by texture or text.
template <class Kind>
std::shared_ptr<Kind> made(const String& type, const std::vector<std::pair<String, String>>& flags = {}) {
    use_recording_engine();
    auto e = create_entity(type, Point2f(0, 0));
    // Applied in the order given, and a key may come more than once, which the disk gate test uses
    // to send several numbers to one gate.
    for (const auto& [k, v] : flags) e->apply_property(k, v);
    // Null when the factory made another kind, hence the checks by the callers.
    return std::dynamic_pointer_cast<Kind>(e);
}

// Sprites are cut to the current view: a 21 x 12 view of 16-pixel cells.
void view_from_origin() { Varno::get_Video().set_2d_view({{0, 0}, {336, 192}}, {{0, 0}, {336, 192}}, false); }

}  // namespace

TEST(Gate, DefaultPropertyAndResetAfterToggling) {
    const struct {
        const char* value;  // nullptr: no "default" property
        bool open_when_placed;
        bool open_after_reset;  // after a gate lever toggled it
    } cases[] = {
        {nullptr, false, false},
        {"closed", false, false},
        {"open", true, true},
        {"Open", false, true},  // not a word it knows: the reset keeps the toggled state
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        auto gate = c.value ? made<Gate>("gate", {{"default", c.value}}) : made<Gate>("gate");
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->is_open(), c.open_when_placed);
        EXPECT_EQ(gate->is_solid(), !c.open_when_placed);
        // Moves the gate away from its placed state, so that a reset which does nothing can be
        // told from one that works. The "open" gate is closed here and has to open again.
        gate->toggle();
        gate->reset_to_default();
        EXPECT_EQ(gate->is_open(), c.open_after_reset);
        EXPECT_EQ(gate->is_solid(), !c.open_after_reset);
        // The reset only looks: a gate without the key still saves without it.
        EXPECT_EQ(gate->get_properties().count("default"), c.value ? 1u : 0u);
    }
}

TEST(Gate, RoomResetClosesPlainGatesOnly) {
    Stub_Services services;
    auto room = room_from(grid(8, 5), &services,
                          entity_xml("gate", 1, 1) + entity_xml("gate", 2, 1, {{"default", "closed"}}) +
                              entity_xml("laserdisk_gate", 3, 1));
    room->enter(nullptr);
    // A laserdisk gate is a Gate as well, so it is toggled with the others and comes third, in the
    // order of the XML. The reset closes the first two and leaves it open.
    for (const auto& g : all_of<Gate>(*room)) g->toggle();
    room->reset();
    const auto gates = all_of<Gate>(*room);
    EXPECT_FALSE(gates[0]->is_open());
    EXPECT_FALSE(gates[1]->is_open());
    EXPECT_TRUE(gates[2]->is_open());
}

TEST(Disk_Gate, OpenExactlyAtItsNumberAndIgnoresNumbersBelowOne) {
    // Numbers below one are ignored, so 3 outlasts the 0 and the -2. The default of "open" does
    // not decide either: the first step below, with two disks, finds the gate closed.
    auto gate = made<Disk_Gate>("disk_gate", {{"number", "3"}, {"number", "0"}, {"number", "-2"}, {"default", "open"}});
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->get_number(), 3);
    EXPECT_EQ(made<Disk_Gate>("disk_gate")->get_number(), 0);
    EXPECT_EQ(made<Disk_Gate>("disk_gate", {{"number", "12abc"}})->get_number(), 12);

    Stub_Services services;
    auto room = room_from(grid(8, 5), &services);
    room->enter(nullptr);
    // The gate is not added to the room's entities. It only needs the room in order to learn how
    // many disks are collected.
    gate->set_room(room);
    // The number has to match exactly: a fourth disk closes the gate again, and going back to
    // three opens it.
    const struct {
        int collected;
        bool open;
    } counts[] = {{2, false}, {3, true}, {4, false}, {3, true}, {0, false}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.collected);
        // Only the length of the list counts here; the same name three times makes three disks.
        services.collected.assign(static_cast<std::size_t>(c.collected), "room");
        Entity_List spawned, removed;
        gate->step(0.03f, spawned, removed);
        EXPECT_EQ(gate->is_open(), c.open);
        EXPECT_EQ(gate->is_solid(), !c.open);
    }
}

TEST(Disk_Gate, DrawsTilesAndNumberWhileClosedOnlyTheLargeNumberWhenOpen) {
    Stub_Services services;
    auto room = room_from(grid(8, 5), &services);
    room->enter(nullptr);
    auto gate = made<Disk_Gate>("disk_gate", {{"number", "1"}, {"height", "2"}});
    gate->set_room(room);

    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        // One collected disk equals the gate's number of 1 and opens it, and an empty list keeps
        // it closed.
        services.collected.assign(open ? 1 : 0, "room");
        Entity_List spawned, removed;
        gate->step(0.03f, spawned, removed);
        // Has to come before the paint, as sprites outside the current view are not recorded.
        view_from_origin();
        Varno::Headless::clear_draws();
        paint(*gate, 16);
        int tiles = 0;
        const Varno::Draw_Record* number = nullptr;
        for (const auto& d : Varno::Headless::draws()) {
            tiles += d.texture == "disk_gate_closed";
            if (d.text == "1") number = &d;
        }
        // A height of 2 and the default width make two shutter tiles, and an open gate has none.
        EXPECT_EQ(tiles, open ? 0 : 2);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->font, "multitude_small");
        // Closed: black on the gold shutter. Open: black at three quarters,
        // painted on the wall, and drawn once (no shadow).
        EXPECT_FLOAT_EQ(number->color.r, 0.0f);
        EXPECT_FLOAT_EQ(number->color.a, open ? 0.75f : 1.0f);
        int numbers = 0;
        for (const auto& d : Varno::Headless::draws()) numbers += d.text == "1";
        EXPECT_EQ(numbers, 1);
    }
}

// The first texture corner shows how a tile is turned: (0, 0) is not turned, (1, 1) is turned half
// way round and (1, 0) a quarter. A gate wider than it is high always gets the quarter turn.
TEST(Gate, TilesOnePerCellTurnedByDirectionWhenUprightAndOnTheirSideWhenLying) {
    const struct {
        const char *width, *height, *direction;
        int tiles;
        Point2f first_texture_corner;  // of the vertex at the tile's top left
    } cases[] = {
        {"1", "3", "down", 3, {1, 1}}, {"1", "3", "up", 3, {0, 0}},
        {"3", "1", "down", 3, {1, 0}},  // lying: turned left whatever the direction
        {"2.5", "1", "up", 2, {1, 0}},  // "width" reads as a whole number
        {"0", "1", "up", 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.width) + " x " + c.height);
        auto gate = made<Gate>("gate", {{"width", c.width}, {"height", c.height}, {"direction", c.direction}});
        view_from_origin();
        Varno::Headless::clear_draws();
        paint(*gate, 16);
        std::vector<Varno::Draw_Record> tiles;
        for (const auto& d : Varno::Headless::draws())
            if (d.texture == "gate_closed") tiles.push_back(d);
        // Has to stop the test on a wrong count, since the first tile is read next.
        ASSERT_EQ(static_cast<int>(tiles.size()), c.tiles);
        // A gate of width 0 draws no tile, so there is no corner to look at.
        if (c.tiles) {
            EXPECT_EQ(tiles[0].texture_coordinates[0], c.first_texture_corner);
        }
    }
}

TEST(Laserdisk_Gate, OpensAfterTheLastLaserdiskAndStaysOpenAfterADeath) {
    auto rows = grid(10, 5);
    rows[4] = String(10, '_');
    Stub_Services services;
    auto room =
        room_from(rows, &services,
                  entity_xml("laserdisk_gate", 0, 0) + entity_xml("laserdisk", 3, 3) + entity_xml("laserdisk", 6, 3));
    room->enter(nullptr);
    auto gate = all_of<Laserdisk_Gate>(*room)[0];
    auto disks = all_of<Laserdisk>(*room);
    auto player = room->get_player();
    EXPECT_EQ(room->get_laserdisk_total(), 2);

    // Away from both laserdisks, to show that the gate stays closed while none is taken.
    player->set_position(Point2f(8, 2.5f));
    room->step(0.03f);
    EXPECT_FALSE(gate->is_open());

    player->set_position(Point2f(3, 2.5f));
    room->step(0.03f);
    EXPECT_TRUE(disks[0]->is_collected());
    EXPECT_EQ(room->get_laserdisks(), 1);
    // The gate sees a collection one step late, so this extra step makes sure that one laserdisk
    // out of two really is not enough.
    room->step(0.03f);
    EXPECT_FALSE(gate->is_open());

    player->set_position(Point2f(6, 2.5f));
    room->step(0.03f);
    EXPECT_EQ(room->get_laserdisks(), 2);
    EXPECT_FALSE(gate->is_open()) << "the gate steps before the laserdisks";
    // The gate comes first in the XML and is stepped first. It finds the count of two only in the
    // step after the second laserdisk was taken.
    room->step(0.03f);
    EXPECT_TRUE(gate->is_open());
    EXPECT_FALSE(gate->is_solid());

    room->reset();
    EXPECT_EQ(room->get_laserdisks(), 0);
    EXPECT_EQ(room->get_laserdisk_total(), 2);
    EXPECT_FALSE(disks[0]->is_collected());
    EXPECT_FALSE(disks[1]->is_collected());
    // The count is back at 0 of 2, and even a further step must not close the gate again.
    room->step(0.03f);
    EXPECT_TRUE(gate->is_open());
}

TEST(Laserdisk_Gate, RoomWithoutLaserdisksOpensInTheFirstStep) {
    auto room = room_from(grid(6, 4), nullptr, entity_xml("laserdisk_gate", 2, 0));
    room->enter(nullptr);
    auto gate = all_of<Laserdisk_Gate>(*room)[0];
    // Having nothing to collect does not open the gate when it is placed or when the room is
    // entered; that takes a step.
    EXPECT_FALSE(gate->is_open());
    room->step(0.03f);
    EXPECT_TRUE(gate->is_open());
}

// A gate costs what it shows: only tiles on screen are drawn, so one far
// larger than the view draws as many as one that just fills it.
TEST(Gate, DrawsOnlyTheTilesInView) {
    // The view is 21 by 12 cells, so 252 tiles fill it. The gate at (20.5, 11.5) shows one tile,
    // because its next column would start at 21.5. The last two only touch an edge of the view and
    // draw nothing.
    const struct {
        Point2f at;
        const char* side;
        int tiles;
    } cases[] = {
        {{0, 0}, "3", 9},          {{-1000, -1000}, "100000", 21 * 12},
        {{-3, -2}, "30", 21 * 12}, {{20.5f, 11.5f}, "5", 1},  // one corner tile reaches into the view
        {{21, 0}, "5", 0},                                    // its left edge on the view's right edge
        {{-5, 3}, "5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.side) + " at " + std::to_string(c.at.x));
        auto gate = made<Gate>("gate", {{"width", c.side}, {"height", c.side}});
        // The gate has no room, so its position is not clamped and may be negative.
        gate->set_position(c.at);
        view_from_origin();
        Varno::Headless::clear_draws();
        paint(*gate, 16);
        int tiles = 0;
        for (const auto& d : Varno::Headless::draws()) {
            tiles += d.texture == "gate_closed";
            // Every record has to reach into the view: its left side before 336 pixels, which is
            // 21 cells of 16, and its right side past 0.
            EXPECT_LT(d.corners[0].x, 336.0f);
            EXPECT_GT(d.corners[2].x, 0.0f);
        }
        EXPECT_EQ(tiles, c.tiles);
    }
}
