// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room checker over small stations written into a scratch folder.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/game.h"
#include "engine/platform/window.h"
#include "engine/ui/text_box.h"
#include "entities/door.h"
#include "entities/player.h"
#include "game/check_rooms.h"
#include "game/play_state.h"
#include "presentation/hud.h"
#include "tests/world/world_fixture.h"
#include "world/room_doors.h"

using Varno::String;

namespace {

using Files = std::map<String, String>;

// Builds one door entity. The target flags are written only when given, so a test can leave out
// the target room, or name a room without a door in it. Such a door arrives at the room's start,
// which the last case table below depends on. The height is written even when it is the default of
// one cell.
String door(int x, int y, const String& name, const String& target_room = "", const String& target_door = "",
            int height = 1) {
    std::vector<std::pair<String, String>> flags = {{"door_name", name}, {"height", std::to_string(height)}};
    if (!target_room.empty()) flags.push_back({"target_room", target_room});
    if (!target_door.empty()) flags.push_back({"target_door", target_door});
    return entity_xml("door", x, y, flags);
}

// A good station of two rooms: room_start (door "in", door "east" on the
// right) and room_a (door "west" on the left, a disk, a gate for one disk).
Files good_station() {
    // The two linked doors name each other, stand on opposite edges and are both one cell high,
    // and the single disk meets the gate's number 1, so no check has anything to report. The cases
    // below replace whole files of this map: a new room_a also loses its disk and its gate unless
    // the case writes them again.
    return {{"room_start.xml", room_xml(grid(8, 4), door(0, 2, "in") + door(7, 2, "east", "room_a", "west"))},
            {"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east") + entity_xml("disk", 3, 2) +
                                                    entity_xml("disk_gate", 5, 2, {{"number", "1"}}))},
            {"template.xml", room_xml(grid(4, 4))}};
}

class Check_Rooms_Test : public Scratch_Rooms {
protected:
    // Adds or overwrites room files and removes none, so a caller that runs it more than once must
    // empty the folder itself. The station is dropped on return; a test that wants to look at the
    // rooms has to call check_rooms directly.
    std::vector<Room_Problem> check(const Files& files) {
        for (const auto& [file, text] : files) write_room(file, text);
        Station station;
        return check_rooms("rooms", station);
    }
};

TEST_F(Check_Rooms_Test, GoodStationHasNoProblems) {
    Station station;
    for (const auto& [file, text] : good_station()) write_room(file, text);
    EXPECT_TRUE(check_rooms("rooms", station).empty());
    ASSERT_EQ(station.rooms.size(), 2u);  // the template is read but is no room of the station
    // The start room need not come first: room_a holds index 0 here. Look a room up by its name,
    // without ".xml", when it matters which one it is.
    EXPECT_EQ(station.rooms[0].name, "room_a");
    EXPECT_NE(station.find("room_start"), nullptr);
}

TEST_F(Check_Rooms_Test, EachFaultIsReportedAgainstItsFile) {
    // `changes` is laid over the good station: a text replaces or adds that file, an empty text
    // takes the file away. `file` is where the problem must be reported, which may differ from the
    // file changed. A wall inside room_a is reported against room_start, because the door that
    // leads into the wall is there.
    struct Case {
        const char* what;
        Files changes;
        const char* file;
        const char* expected;
    };
    // A block one door width inside the door on the left, where an arriving player stands.
    auto blocked = [] {
        std::vector<String> rows = grid(8, 4);
        // Rows come first, so this is column 1 of row 2, the cell (1, 2) in the messages. The left
        // doors of both rooms stand at (0, 2), one cell to its left.
        rows[2][1] = '_';
        return rows;
    };
    // Each case breaks one thing and leaves the rest sound. The short grid gives 8 codes where 8
    // by 4 cells need 32. The door that does not lead back is room_a's "west", aimed at "in"
    // instead of "east", and the report falls on room_start's "east". In room_c the two doors lead
    // to each other, so the links hold and only the way from room_start is missing. The disk gate
    // finds 0 disks because the new room_a has none.
    const std::vector<Case> cases = {
        {"arrival in a wall",
         {{"room_a.xml", room_xml(blocked(), door(0, 2, "west", "room_start", "east"))}},
         "rooms/room_start.xml",
         "where the arriving player stands in the solid cell (1, 2)"},
        {"new game in a wall",
         {{"room_start.xml", room_xml(blocked(), door(0, 2, "in") + door(7, 2, "east", "room_a", "west"))}},
         "rooms/room_start.xml",
         "door \"in\": a new game starts in the solid cell (1, 2)"},
        {"unreadable file", {{"room_a.xml", "<room><cells>"}}, "rooms/room_a.xml", "using the template"},
        {"unknown kind",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east") + entity_xml("dragon", 2, 2))}},
         "rooms/room_a.xml",
         "unknown kind \"dragon\""},
        {"short grid",
         {{"room_a.xml", "<room><cells><width>8</width><height>4</height><data>........</data></cells><entities>" +
                             door(0, 2, "west", "room_start", "east") + "</entities></room>"}},
         "rooms/room_a.xml",
         "8 cell codes for a grid of 32"},
        {"door inside the room",
         {{"room_start.xml", room_xml(grid(8, 4), door(0, 2, "in") + door(5, 2, "east", "room_a", "west"))}},
         "rooms/room_start.xml",
         "door \"east\" is not on the left or right edge"},
        {"door to a missing room",
         {{"room_start.xml", room_xml(grid(8, 4), door(0, 2, "in") + door(7, 2, "east", "room_b", "west"))}},
         "rooms/room_start.xml",
         "room \"room_b\", which has no file"},
        {"door to a missing door",
         {{"room_start.xml", room_xml(grid(8, 4), door(0, 2, "in") + door(7, 2, "east", "room_a", "north"))}},
         "rooms/room_start.xml",
         "which has no such door"},
        {"door that does not lead back",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west", "room_start", "in"))}},
         "rooms/room_start.xml",
         "does not lead back"},
        {"door without a target",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west"))}},
         "rooms/room_a.xml",
         "door \"west\" names no target room"},
        {"same edge both ways",
         {{"room_a.xml", room_xml(grid(8, 4), door(7, 2, "west", "room_start", "east"))}},
         "rooms/room_a.xml",
         "on the same edge"},
        {"doors of different heights",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 1, "west", "room_start", "east", 2))}},
         "rooms/room_a.xml",
         "not as high as door \"east\""},
        {"no door in",
         {{"room_start.xml", room_xml(grid(8, 4), door(7, 2, "east", "room_a", "west"))}},
         "rooms/room_start.xml",
         "has no door \"in\""},
        {"no first room", {{"room_start.xml", ""}}, "rooms/room_start.xml", "missing"},
        {"room beyond every door",
         {{"room_c.xml", room_xml(grid(8, 4), door(0, 2, "w", "room_c", "e") + door(7, 2, "e", "room_c", "w"))}},
         "rooms/room_c.xml",
         "cannot be reached through doors from room_start"},
        {"value outside its kind's rule",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east") +
                                                  entity_xml("gate", 5, 1, {{"height", "-3"}, {"default", "ajar"}}))}},
         "rooms/room_a.xml",
         "(gate) height: -3 is below 1"},
        {"disk gate for more disks than there are",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east") +
                                                  entity_xml("disk_gate", 5, 2, {{"number", "2"}}))}},
         "rooms/room_a.xml",
         "disk_gate at (5, 2) asks for 2 disks; the station holds 0"},
        {"message too long",
         {{"room_a.xml",
           room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east") +
                                    entity_xml("terminal", 2, 2, {{"message", "one\ntwo\nthree\nfour"}}))}},
         "rooms/room_a.xml",
         "terminal at (2, 2): message runs past the panel: 4 lines, room for 3"},
        {"character's second text with a lone word",
         {{"room_a.xml", room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east") +
                                                  entity_xml("npc", 2, 2, {{"alt", "The quick brown fox jumped."}}))}},
         "rooms/room_a.xml",
         "npc at (2, 2): alt leaves \"jumped.\" alone on a line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Files of the last case must go first, or a room_c.xml left behind would add problems to
        // the cases after it. With an error code remove_all does not throw; create_directory has
        // none and does throw if the folder cannot be made.
        std::filesystem::remove_all(dir / "rooms", ignored);
        std::filesystem::create_directory(dir / "rooms");
        // A fresh copy for each case, so changes do not add up.
        Files files = good_station();
        for (const auto& [file, text] : c.changes) {
            if (text.empty())
                files.erase(file);
            else
                files[file] = text;
        }
        const auto problems = check(files);
        // One problem has to match in both file and text; a right text against the wrong file does
        // not count. Further problems are allowed, since one broken door can upset several checks.
        // `all` collects what was reported for the failure message.
        bool found = false;
        String all;
        for (const auto& p : problems) {
            all += p.file + ": " + p.text + "\n";
            found = found || (p.file == c.file && p.text.find(c.expected) != String::npos);
        }
        EXPECT_TRUE(found) << all;
    }
}

// A door with no target door arrives at its room's start: the station's
// start door in the station's start room, else the door the room's
// "start_door" names, else its first door. Play (walking through the door),
// the editor's door overlay and the checker must find the same door, and
// the checker names what play cannot follow.
TEST_F(Check_Rooms_Test, ADoorWithNoTargetDoorArrivesAtTheRoomsStartInPlayOverlayAndChecker) {
    // The header part of a room file that names its start door. The name "x" in it has no say: the
    // test later expects the room to be called by its target name, such as "room_b".
    const auto with_start = [](const String& door_name) {
        return "<name>x</name><properties><property><key>start_door</key><value>" + door_name +
               "</value></property></properties>";
    };
    // room_a's door "east" leads to `target` with no target door.
    const auto station = [](const String& target) {
        // These doors cover rows 2 and 3, so their lower edge is at y = 4. The walk out of room_a
        // below puts the player's feet at that height.
        return Files{{"room_start.xml", room_xml(grid(8, 6), door(0, 2, "in", "", "", 2) +
                                                                 door(7, 2, "east", "room_a", "west", 2))},
                     {"room_a.xml", room_xml(grid(8, 6), door(0, 2, "west", "room_start", "east", 2) +
                                                             door(7, 2, "east", target, "", 2))}};
    };
    // Two doors on the left edge, each leading back to room_a's "east".
    const String two_doors = door(0, 1, "w1", "room_a", "east", 2) + door(0, 3, "w2", "room_a", "east", 2);
    // `files` is laid over the station built for `target`. Play and the overlay are held to
    // `arrival`, the checker to `problems`; with no problems listed, room_a must be free of any.
    struct Case {
        const char* what;
        String target;
        Files files;
        const char* arrival;  // the door play comes out at; "" when there is none
        std::vector<std::pair<String, String>> problems;  // file and what the checker says
    };
    // The third case sets the rules against each other: room_start lists "east" first and also
    // names it as start door, yet "in" must win as the station's own start. In the fourth, "w1"
    // would be there to fall back on, but a named door that is missing gives no arrival at all.
    const std::vector<Case> cases = {
        {"the first door", "room_b", {{"room_b.xml", room_xml(grid(8, 6), two_doors)}}, "w1", {}},
        {"the door the room names", "room_b", {{"room_b.xml", room_xml(grid(8, 6), two_doors, with_start("w2"))}},
         "w2", {}},
        {"the station's start door in its start room",
         "room_start",
         {{"room_start.xml",
           room_xml(grid(8, 6), door(7, 2, "east", "room_a", "west", 2) + door(0, 2, "in", "room_a", "east", 2),
                    with_start("east"))}},
         "in",
         {}},
        {"a start door the room lacks",
         "room_b",
         {{"room_b.xml", room_xml(grid(8, 6), two_doors, with_start("gone"))}},
         "",
         {{"rooms/room_a.xml", "no target door and leads to the start of room_b.xml, door \"gone\""},
          {"rooms/room_b.xml", "room property \"start_door\" names door \"gone\", which the room does not have"}}},
        {"a room with no doors",
         "room_b",
         {{"room_b.xml", room_xml(grid(8, 6))}},
         "",
         {{"rooms/room_a.xml", "no target door and leads to room_b.xml, which has no door to arrive at"}}},
    };
    Varno::Headless::reset();
    Varno::Window::g_screen_size = Varno::Point2i(1366, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        std::filesystem::remove_all(dir / "rooms", ignored);
        std::filesystem::create_directory(dir / "rooms");
        // The case's files go in last, so for the target room_start they replace the station's own
        // room_start.xml.
        Files files = station(c.target);
        for (const auto& [file, text] : c.files) files[file] = text;

        String all;
        std::vector<Room_Problem> problems = check(files);
        for (const auto& p : problems) all += p.file + ": " + p.text + "\n";
        for (const auto& [file, text] : c.problems)
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                    [&](const Room_Problem& p) {
                                        return p.file == file && p.text.find(text) != String::npos;
                                    }))
                << file << ": " << text << "\nnot among\n"
                << all;
        // Only room_a is looked at, because its door "east" is the link under test. A problem in
        // another room would not fail the case.
        if (c.problems.empty()) {
            EXPECT_TRUE(std::none_of(problems.begin(), problems.end(),
                                     [](const Room_Problem& p) { return p.file == "rooms/room_a.xml"; }))
                << all;
        }

        // Play: the player walks out of room_a's door "east".
        auto state = std::make_shared<Play_State>();
        state->keep_no_progress();
        // Chosen before the state is pushed and the first frame runs, so that play begins in
        // room_a and not in the station's start room.
        state->set_next_room("room_a", "west");
        Varno::get_Game().push_state(state);
        Varno::Headless::run_frame();
        // The room is 8 cells wide and the door's lower edge is at 4, so the player's right side
        // touches the right edge of the room and the feet stand on the door's bottom line.
        const Varno::Point2f at_exit(8 - Player::player_width, 4 - Player::player_height);
        state->get_player()->set_position(at_exit);
        // The previous position is moved along with the present one, so the jump from door "west"
        // does not look like a walk across the room.
        state->get_player()->set_previous_position(at_exit);
        Varno::Headless::advance_clock(0.09f);
        Varno::Headless::run_frame();
        Varno::Headless::run_frame();
        const auto room = state->get_room();
        // Stops here if the player did not change rooms, as the position would then be measured
        // against the wrong doors.
        ASSERT_EQ(room->get_name(), c.target);
        // The door the player stands beside, one cell in from the left edge.
        const Varno::Point2f at = state->get_player()->get_position();
        // Stays empty when no door matches, which is what the cases without an arrival expect. The
        // comparisons are strict for their sake: at the corner (1, 1) the top of "w1" is also at
        // 1, and 1 > 1 fails, so the corner does not pass for an arrival at "w1". The doors "w1"
        // (1 to 3) and "w2" (3 to 5) touch without overlapping, so at most one can match.
        String beside;
        for (const auto& d : all_of<Door>(*room))
            if (at.x == 1 && at.y > d->get_position().y && at.y < d->get_position().y + d->get_size().y)
                beside = d->get_property("door_name");
        EXPECT_EQ(beside, c.arrival) << at.x << ", " << at.y;
        // Tests the first character, which is the closing zero when the string is empty.
        if (!*c.arrival) {
            EXPECT_EQ(at, Varno::Point2f(1, 1)) << "no door to arrive at: the room's corner";
        }

        // Each case pushes a play state of its own, so it is taken off again here. The shared
        // pointer keeps the object alive for station_start() below.
        Varno::get_Game().pop_state();

        // The overlay, as the editor asks it in room_a.
        auto room_a = std::make_shared<Room>(nullptr, "room_a.xml", "");
        const Doors_Of_Room own = doors_of_room(*room_a, "room_a");
        // Index 1 is "east", the second door written in room_a. Changing the order of the doors in
        // the station above would check the wrong link.
        const Link_Check link = check_door_link(own, own.doors[1], state->station_start());
        const String line = describe_link(own.doors[1], link);
        if (*c.arrival) {
            EXPECT_EQ(link.far_door.door_name, c.arrival);
            // For the first case this reads "door east -> room_b/w1 (its start): linked both
            // ways".
            EXPECT_EQ(line, "door east -> " + c.target + "/" + c.arrival + " (its start): linked both ways");
        } else {
            // A start door that is missing and a room without doors give the same state; the
            // difference shows in the checker's texts alone.
            EXPECT_EQ(link.state, Link_State::no_door);
            EXPECT_NE(line.find("DANGLING"), String::npos) << line;
        }
    }
}

TEST_F(Check_Rooms_Test, MessagesAreMeasuredWithTheBoxFont) {
    const Message_Panel panel;
    // A reference into the panel, so the panel has to outlive it.
    const Varno::Text_Box& box = panel.get_box();
    // 21 characters of the terminal font are wider than the box; 20 fit.
    EXPECT_TRUE(message_fit_problems(box, "Walk with A and D, or\nthe stick.").size() == 1);
    EXPECT_TRUE(message_fit_problems(box, "Walk with A and D or\nthe stick.").empty());
    EXPECT_TRUE(message_fit_problems(box, "A\nlone\nword").empty());  // the writer's own breaks
    // One word without a space offers no place to break, so it must be reported as too wide. That
    // problem has to be the first in the list.
    const auto wide = message_fit_problems(box, "Supercalifragilisticexpialidocious");
    ASSERT_FALSE(wide.empty());
    EXPECT_NE(wide[0].find("wider than the panel"), String::npos);
}

}  // namespace
