// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/joysticks.h"
#include "engine/audio/sound.h"
#include "engine/ui/text_box.h"
#include "entities/door.h"
#include "entities/player.h"
#include "tests/world/world_fixture.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::String;

namespace {

// Counts the log entries with this exact name; the comparison adds 1 for a match and 0 otherwise.
// The log keeps growing until clear_played_sounds, so a test that wants only the sounds of one
// action clears it just before.
int sounds_named(const String& name) {
    int n = 0;
    for (const auto& s : Varno::played_sounds()) n += s.name == name;
    return n;
}

}  // namespace

// The grid is a single cell, so each of its four neighbours lies outside, and get_cell has to
// answer with a kind there instead of reading past the grid.
TEST(Room_Cells, OutsideTheGridIsBlockExceptInTheLastRoom) {
    auto room = room_from({"."});
    EXPECT_EQ(room->get_cell(0, 0)->texture_name, "space");
    for (const Point2i c : {Point2i(-1, 0), Point2i(1, 0), Point2i(0, -1), Point2i(0, 1)}) {
        EXPECT_EQ(room->get_cell(c)->texture_name, "block");
    }
    // The last room answers "wall" out here. That kind is not solid while block is, so the same
    // position holds a mover in one room and lets it out in the other.
    EXPECT_EQ(open_room_from({"."})->get_cell(1, 0)->texture_name, "wall");
    // A room's properties decide, never its file name (but for files from
    // before rooms had properties).
    EXPECT_EQ(Room::from_text(nullptr, "room_end.xml", room_xml({"."}, "", "<name/><properties/>"))
                  ->get_cell(1, 0)
                  ->texture_name,
              "block");
    room->set_cell({1, 0}, cell_kinds().space());  // outside: ignored
    EXPECT_EQ(room->get_cell(1, 0)->texture_name, "block");
}

// The moves read solidity from the room's byte map: it must say what the
// kinds say, on and around the grid, after loading, painting and resizing.
TEST(Room_Cells, SolidMapFollowsTheGrid) {
    // Compares the byte map with the kinds on the grid and two cells beyond each side: for a 3 by
    // 2 grid, x runs from -2 to 4 and y from -2 to 3. The result names the first cell that
    // differs, which a plain bool could not report.
    const auto agrees = [](const Room& room) {
        const Point2i size = room.get_size();
        for (int y = -2; y <= size.y + 1; ++y)
            for (int x = -2; x <= size.x + 1; ++x)
                if (room.is_solid_cell(x, y) != room.get_cell(x, y)->solid)
                    return ::testing::AssertionFailure() << x << "," << y;
        return ::testing::AssertionSuccess();
    };
    for (const bool open : {false, true}) {
        auto room = open ? open_room_from({"-._", "_.-"}) : room_from({"-._", "_.-"});
        EXPECT_TRUE(agrees(*room)) << open;
        // The edits change solidity in both directions: (0, 0) goes from wall to block and (2, 0)
        // from block to space. Stepping (1, 1) on from space makes it block, so next_cell_kind has
        // to update the map just as set_cell does.
        room->set_cell({0, 0}, cell_kinds().block());
        room->set_cell({2, 0}, cell_kinds().space());
        room->next_cell_kind({1, 1});
        EXPECT_TRUE(agrees(*room)) << open;
        EXPECT_TRUE(room->is_solid_cell(0, 0));
        // Both grids hold six cells, 3 by 2 before and 2 by 3 now, so a map that only compared
        // cell counts would keep its old shape. Cell (2, 0), just painted as space, now lies
        // outside and has to read as block in the closed room.
        room->set_grid({2, 3}, {cell_kinds().space(), cell_kinds().block(), cell_kinds().wall(), cell_kinds().block(),
                                cell_kinds().space(), cell_kinds().space()});
        EXPECT_TRUE(agrees(*room)) << open;
        EXPECT_TRUE(room->is_solid_cell(1, 0));
    }
}

// The order is '-' wall, '.' space, '_' block, and a step past either end stays on the last kind.
// An unknown code such as 'x' reads as wall, and stepping from it either way gives '-'.
TEST(Room_Cells, KindsStepInCodeOrderWithoutWrapping) {
    auto room = room_from({"-"});
    const char* forward[] = {"space", "block", "block"};
    for (const char* k : forward) EXPECT_EQ(room->next_cell_kind({0, 0})->texture_name, k);
    // Starts from the block the forward steps left in the cell, so the two loops depend on their
    // order.
    const char* backward[] = {"space", "wall", "wall"};
    for (const char* k : backward) EXPECT_EQ(room->previous_cell_kind({0, 0})->texture_name, k);
    EXPECT_EQ(cell_kinds().kind_for_code('x')->texture_name, "wall");
    EXPECT_EQ(cell_kinds().next_code('x'), '-');
    EXPECT_EQ(cell_kinds().previous_code('x'), '-');
    EXPECT_TRUE(cell_kinds().block()->solid);
    EXPECT_FALSE(cell_kinds().wall()->solid);
}

// The entities keep the order of the file, so list[0] is the box, list[1] door "a" and list[2]
// door "b".
TEST(Room_Model, FindDoorRemoveEntityAndLevers) {
    auto room = room_from(grid(20, 15), nullptr,
                          entity_xml("box", 1, 1) + entity_xml("door", 0, 5, {{"door_name", "a"}}) +
                              entity_xml("door", 19, 5, {{"door_name", "b"}}));
    // Has to be the room's own list, not a copy: the size check after the removal reads it again,
    // and a copy would still hold three.
    const auto& list = room->get_entities();
    // An empty name asks for the first door in the list, while a name no door has gives null.
    EXPECT_EQ(room->find_door(""), list[1]);
    EXPECT_EQ(room->find_door("b"), list[2]);
    EXPECT_EQ(room->find_door("c"), nullptr);

    // Taken out of the list by value, since the removal changes what list[0] is.
    const auto box = list[0];
    room->add_entity(box);  // listed twice
    room->set_selected(box);
    // Takes out both entries of the box, four down to two, and clears the selection so that it
    // does not go on naming an entity the room no longer lists.
    room->remove_entity(box);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(room->get_selected(), nullptr);

    room->set_lever_state(true);
    EXPECT_FLOAT_EQ(room->get_radius(), 200);
    EXPECT_FLOAT_EQ(room->get_angular_speed(), 0.8f);
}

// A room's file may give its own spin; what is no positive number is
// named on the console and the usual spin stands.
TEST(Room_Model, SpinStrengthsComeFromTheRoomsProperties) {
    use_recording_engine();
    const struct {
        const char* properties;
        float radius, speed, lever_radius, lever_speed;
        // For some values only the warning shows that they were refused: "1,5" read as far as the
        // comma would give 1, which is also the usual speed.
        bool warns;
    } cases[] = {
        {"", 160, 1.0f, 200, 0.8f, false},
        {"<property><key>spin_radius</key><value>120.5</value></property>"
         "<property><key>lever_spin_angular_speed</key><value>0.25</value></property>",
         120.5f, 1.0f, 200, 0.25f, false},
        {"<property><key>spin_angular_speed</key><value>2</value></property>"
         "<property><key>lever_spin_radius</key><value>300</value></property>",
         160, 2.0f, 300, 0.8f, false},
        {"<property><key>spin_radius</key><value>fast</value></property>", 160, 1.0f, 200, 0.8f, true},
        {"<property><key>spin_radius</key><value>-5</value></property>", 160, 1.0f, 200, 0.8f, true},
        {"<property><key>spin_angular_speed</key><value>nan</value></property>", 160, 1.0f, 200, 0.8f, true},
        {"<property><key>spin_angular_speed</key><value>1,5</value></property>", 160, 1.0f, 200, 0.8f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        // Lines left by an earlier case would otherwise count as a warning of this one.
        Varno::Headless::clear_console();
        auto room = Room::from_text(nullptr, "spin.xml",
                                    room_xml({"--"}, "",
                                             String("<name>spin</name><properties>") + c.properties + "</properties>"));
        EXPECT_FLOAT_EQ(room->get_radius(), c.radius);
        EXPECT_FLOAT_EQ(room->get_angular_speed(), c.speed);
        room->set_lever_state(true);
        EXPECT_FLOAT_EQ(room->get_radius(), c.lever_radius);
        EXPECT_FLOAT_EQ(room->get_angular_speed(), c.lever_speed);
        // Switching back returns to the room's own strength, such as 120.5 in the second case, and
        // not to the usual 160.
        room->set_lever_state(false);
        EXPECT_FLOAT_EQ(room->get_radius(), c.radius);
        bool warned = false;
        for (const auto& line : Varno::Headless::console_lines())
            warned = warned || line.find("not a positive number") != String::npos;
        EXPECT_EQ(warned, c.warns);
    }
}

TEST(Room_Model, ResetRestoresTheSpinAndSoundsOnlyWhenTheLeversWereOn) {
    use_recording_engine();
    auto room = room_from(grid(20, 15), nullptr, entity_xml("door", 0, 5, {{"height", "2"}}));
    room->enter(nullptr);
    // The same room is reset twice. The first reset leaves the levers off, so the second pass has
    // nothing to switch back and has to stay silent.
    for (const bool on : {true, false}) {
        Varno::clear_played_sounds();
        room->set_lever_state(on);
        // The door starts at y 5 and is 2 high, so its floor is at 7; a spawn at y 5.5 is 1.5
        // above that floor.
        const Point2f spawn = room->reset();
        hand_on(*room);
        EXPECT_EQ(sounds_named("trigger_down"), on ? 1 : 0);
        EXPECT_FALSE(room->get_lever_state());
        EXPECT_FLOAT_EQ(room->get_radius(), 160);
        EXPECT_FLOAT_EQ(room->get_angular_speed(), 1.0f);
        // Standing on the door's floor, one door width inside.
        EXPECT_EQ(spawn, Point2f(1, 5.5f));
        EXPECT_EQ(room->get_player()->get_position(), spawn);
        // The previous position has to jump along with the current one, or the next move would
        // seem to start from where the player stood before the reset.
        EXPECT_EQ(room->get_player()->get_previous_position(), spawn);
        EXPECT_EQ(std::static_pointer_cast<Player>(room->get_player())->quiet_steps, 2);
    }
}

TEST(Room_Model, EnterPlacesThePlayerBesideTheDoor) {
    use_recording_engine();
    const String doors = entity_xml("door", 0, 5, {{"door_name", "left"}}) +
                         entity_xml("door", 19, 7, {{"door_name", "right"}, {"height", "2"}});
    // The player appears on the inner side of the door: x 1 for the door in column 0, x 18 for the
    // one in column 19. A name that matches no door falls back to (1, 1).
    struct Case {
        const char* door;
        bool from_room;
        Point2f at;
    } cases[] = {
        {"left", false, {1, 5}},  // a game's first room: the door's own height
        {"right", false, {18, 7}},
        {"right", true, {18, 7.5f}},  // left 1.5 above the floor of the old door
        {"none", true, {1, 1}},
    };
    for (const auto& c : cases) {
        auto previous = room_from(grid(20, 15));
        previous->enter(nullptr);
        // Set in each case but used only when the room is entered from the previous one. The right
        // door's floor is at 7 + 2 = 9, so the offset gives y 9 - 1.5 = 7.5, against 7 without a
        // previous room.
        previous->set_exit_offset(1.5f);
        auto room = room_from(grid(20, 15), nullptr, doors, "test.xml", c.door);
        room->enter(c.from_room ? previous : nullptr);
        EXPECT_EQ(room->get_player()->get_position(), c.at) << c.door << c.from_room;
        EXPECT_EQ(room->get_player()->get_room(), room);
        EXPECT_EQ(room->find_door("")->get_room(), room);
    }
}

// Entering makes a new Player and copies the movement over, so a jump or fall goes on through the
// door. Each value set here differs from its neighbours, so that a swapped pair, such as the bump
// sides 4 and 2, would show.
TEST(Room_Model, EnterCarriesTheMovementOfThePreviousPlayer) {
    use_recording_engine();
    auto previous = room_from(grid(20, 15));
    previous->enter(nullptr);
    auto old = std::static_pointer_cast<Player>(previous->get_player());
    old->set_position({5, 5});
    old->set_previous_position({4.8f, 5.1f});
    old->set_velocity({3, -2});
    old->set_takeoff_velocity({3, -1});
    old->set_fall_step({0, 0.3f});
    old->set_fall_started(true);
    old->set_bump_sides(4, 2);
    previous->set_exit_offset(1.5f);

    auto room = room_from(grid(20, 15), nullptr, entity_xml("door", 0, 5), "test.xml", "");
    room->enter(previous);
    auto fresh = std::static_pointer_cast<Player>(room->get_player());
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->get_velocity(), Varno::Vector2f(3, -2));
    EXPECT_EQ(fresh->get_takeoff_velocity(), Varno::Vector2f(3, -1));
    EXPECT_EQ(fresh->get_fall_step(), Varno::Vector2f(0, 0.3f));
    EXPECT_TRUE(fresh->is_fall_started());
    EXPECT_EQ(fresh->get_bump_sides(), 4);
    EXPECT_EQ(fresh->get_previous_bump_sides(), 2);
    // The last step is carried over, not the old place. The old player moved by (0.2, -0.1), so
    // the new previous position is the new position less that step: with x at 1 it is 0.8.
    EXPECT_NEAR(fresh->get_previous_position().x, fresh->get_position().x - 0.2f, 1e-5f);
    EXPECT_NEAR(fresh->get_previous_position().y, fresh->get_position().y + 0.1f, 1e-5f);
    EXPECT_EQ(fresh->quiet_steps, 2);
    EXPECT_TRUE(fresh->is_alive());
}

TEST(Room_Model, ShowMessagePausesTheRoomUntilUseIsPressed) {
    use_recording_engine();
    auto room = room_from(grid(10, 10));
    room->enter(nullptr);
    auto player = std::static_pointer_cast<Player>(room->get_player());
    auto probe = std::make_shared<Probe>(Point2f(3, 3));
    room->add_entity(probe);
    // A press still waiting when the message opens has to be dropped, or the next step would take
    // it as the one that closes the message.
    player->use_request = true;
    Varno::clear_played_sounds();
    room->show_message("Hello & <you>");
    hand_on(*room);
    EXPECT_FALSE(player->use_request);
    // One of three talk sounds is played; the sum accepts whichever it was but not two at once.
    EXPECT_EQ(sounds_named("talk1") + sounds_named("talk2") + sounds_named("talk3"), 1);
    EXPECT_EQ(room->get_message_text(), "Hello & <you>");

    // The motors are running when the pause begins, and the paused step has to stop them, or the
    // pad would shake for as long as the message stays up.
    Varno::get_Joysticks().set_xinput_vibration(0, 1, 1);
    step_room(*room, 0.03f);
    EXPECT_EQ(probe->steps, 0);
    EXPECT_EQ(Varno::get_Joysticks().get_last_vibration().left, 0);
    EXPECT_TRUE(room->is_message_shown());

    // The step that closes the message uses up the press, so the player does not act on it as
    // well. Entities still stand still in that step, and the probe's count first rises in the one
    // after.
    player->use_request = true;
    step_room(*room, 0.03f);
    EXPECT_FALSE(room->is_message_shown());
    EXPECT_FALSE(player->use_request);
    EXPECT_EQ(probe->steps, 0);
    step_room(*room, 0.03f);
    EXPECT_EQ(probe->steps, 1);
}
