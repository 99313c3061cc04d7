// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <cstdlib>

#include "entities/spark.h"
#include "presentation/room_view.h"
#include "tests/file_size_limit.h"
#include "tests/world/world_fixture.h"
#include "world/entity_factory.h"
#include "world/pack_file.h"
#include "world/room_file.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::String;

namespace {

// Room files are checked here in both directions, from XML text to a playable room and from a room
// back to exact bytes. The tests put files into a scratch rooms folder, build a Room from a file
// name or straight from text, save it, then compare the file, a second Room read from it and the
// lines on the console. This small template is written before each fixture test, and a room whose
// own file is missing or unreadable takes its grid from it. A size of 4 by 3 in an expectation
// therefore often means that the reader fell back to the template.
const String template_text = room_xml(grid(4, 3, '.'), entity_xml("door", 0, 1), "<name/>");

// Joins the cell codes row by row, left to right, with nothing between rows. A 3 by 2 grid and a 2
// by 3 grid can give the same string, so the callers that need the shape check get_size() as well.
String codes(const Room& room) {
    String out;
    for (int y = 0; y < room.get_size().y; ++y)
        for (int x = 0; x < room.get_size().x; ++x) out += room.get_cell(x, y)->code;
    return out;
}

// The base set-up runs first and the template is written after it, so a test may overwrite or
// delete template.xml for itself and the next test still starts with a good one.
struct Room_File : Scratch_Rooms {
    void SetUp() override {
        Scratch_Rooms::SetUp();
        write_room("template.xml", template_text);
    }
};

}  // namespace

TEST_F(Room_File, SaveWritesTheExactTextAndLeavesTransientEntitiesOut) {
    auto room =
        Room::from_text(nullptr, "small.xml",
                        room_xml({"-.x", "___"}, entity_xml("door", 2, 1, {{"target_room", "a&amp;b&lt;c&gt;"}}) +
                                                     entity_xml("barrel", 0, 0)));
    // The saved x and y come from the start position, so the door read at 2 is written as 2.5. The
    // whole number 1 is written without a decimal point.
    room->get_entities()[0]->set_start_position({2.5f, 1});
    // The spark joins the room's entities like the door and barrel do, yet the expected text lists
    // just those two.
    room->add_entity(std::make_shared<Spark>(room, Point2f(1, 1), "sparks", 0));
    ASSERT_TRUE(room->save());
    // The comparison is byte for byte, so the indentation is part of the format, with <cells> and
    // <data> at the start of their lines. The unknown code x comes back as -, the file name gives
    // the name small, and an entity without properties still gets an open and a close <flags>
    // line.
    EXPECT_EQ(read_room("small.xml"),
              "<room>\n"
              "    <name>small</name>\n"
              "<cells>\n"
              "        <width>3</width>\n"
              "        <height>2</height>\n"
              "<data>\n"
              "        -.-\n"
              "        ___\n"
              "        </data>\n"
              "    </cells>\n"
              "    <entities>\n"
              "        <entity>\n"
              "            <name>door</name>\n"
              "            <x>2.5</x>\n"
              "            <y>1</y>\n"
              "            <flags>\n"
              "                <flag>\n"
              "                    <key>target_room</key>\n"
              "                    <value>a&amp;b&lt;c&gt;</value>\n"
              "                </flag>\n"
              "            </flags>\n"
              "        </entity>\n"
              "        <entity>\n"
              "            <name>barrel</name>\n"
              "            <x>0</x>\n"
              "            <y>0</y>\n"
              "            <flags>\n"
              "            </flags>\n"
              "        </entity>\n"
              "    </entities>\n"
              "</room>\n");
    // No temporary file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "rooms" / "small.xml.tmp"));
}

TEST_F(Room_File, WriteThenReadGivesTheSameRoom) {
    // The three entities differ on purpose: the ladder has properties that change its size and
    // direction, the door has names as text, and the box has no properties at all.
    const String entities = entity_xml("ladder", 1, 2, {{"height", "3"}, {"direction", "left"}}) +
                            entity_xml("door", 0, 1, {{"door_name", "in"}, {"target_room", "next"}}) +
                            entity_xml("box", 3, 0);
    auto first = Room::from_text(nullptr, "trip.xml", room_xml({"-.__", "_-._", "...."}, entities));
    // Moves the box from x 3 to 2.5 after reading, so the second room can get that value only
    // through the saved file.
    first->get_entities()[2]->set_start_position({2.5f, 0});
    ASSERT_TRUE(first->save());

    // Unlike from_text, this constructor takes the text from the file in the rooms folder, here
    // the one just saved.
    Room again(nullptr, "trip.xml", "");
    EXPECT_EQ(again.get_name(), "trip");
    EXPECT_EQ(again.get_size(), Point2i(4, 3));
    EXPECT_EQ(codes(again), codes(*first));
    // An assertion and not an expectation, because the loop and the checks below index entities 0
    // to 2 and must not run on a shorter list.
    ASSERT_EQ(again.get_entities().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& a = first->get_entities()[i];
        const auto& b = again.get_entities()[i];
        EXPECT_EQ(b->get_type_name(), a->get_type_name());
        EXPECT_EQ(b->get_properties(), a->get_properties());
    }
    // Comparing properties shows that the strings survived; the size and direction show that the
    // ladder read from the file also acts on them.
    EXPECT_EQ(again.get_entities()[0]->get_size().y, 3);
    EXPECT_EQ(again.get_entities()[0]->get_direction(), left);
    EXPECT_EQ(again.get_entities()[1]->get_start_position(), Point2f(0, 1));
    EXPECT_EQ(again.get_entities()[2]->get_start_position(), Point2f(2.5f, 0));
}

// The largest grid a file may have is a room like any other: it is read,
// played, edited and saved, and reads back as it was saved.
TEST_F(Room_File, AMillionCellRoomPlaysTakesAnEditAndSavesWhole) {
    std::vector<String> rows = grid(1000, 1000);
    // The last row becomes the floor. The box and the enemy at y 998 start directly above it, and
    // the door at 996 lets the player in a little higher.
    rows[999] = String(1000, '_');
    const String entities = entity_xml("door", 0, 996, {{"door_name", "in"}, {"height", "2"}}) +
                            entity_xml("box", 990, 998) + entity_xml("enemy", 500, 998);
    write_room("vast.xml", room_xml(rows, entities));
    // The third argument matches the door_name of the door in the file, which is where the player
    // comes in.
    auto room = std::make_shared<Room>(nullptr, "vast.xml", "in");
    ASSERT_EQ(room->get_size(), Point2i(1000, 1000));
    // The room is entered before it is stepped, and the player is asked for only after that. Forty
    // steps of 0.03 add up to 1.2, time enough for the player to reach the floor.
    room->enter(nullptr);
    for (int i = 0; i < 40; ++i) room->step(0.03f);
    EXPECT_TRUE(room->get_player()->is_on_ground());
    EXPECT_NEAR(room->get_entities()[2]->get_position().y, 998, 1e-3);  // the enemy walks the floor

    // The edit is in the last column of the first row, so a reader or writer that swaps x and y or
    // drops the end of a row would lose it.
    room->set_cell({999, 0}, cell_kinds().block());
    ASSERT_TRUE(room->save());
    Room again(nullptr, "vast.xml", "");
    EXPECT_EQ(again.get_size(), Point2i(1000, 1000));
    EXPECT_EQ(codes(again), codes(*room));
    EXPECT_TRUE(again.get_cell(999, 0)->solid);
    EXPECT_EQ(again.get_entities().size(), 3u);
}

// Spaces, tabs and both kinds of line end inside <data> are layout, not cells. With two <cells>
// elements the later size holds, 3 by 2, and the codes of both follow each other: "-._" and then
// "...". Two <entities> lists are likewise read as one, in file order, and <junk/> between them
// does no harm.
TEST_F(Room_File, ReaderSkipsLayoutAndReadsRepeatedElements) {
    auto room = Room::from_text(nullptr, "r.xml",
                                "<room><cells><width>3</width><height>1</height><data>\n   -\r\n\t._  </data></cells>"
                                "<cells><width>3</width><height>2</height><data>...</data></cells>"
                                "<entities>" +
                                    entity_xml("box", 1, 0) +
                                    "</entities><junk/>"
                                    "<entities>" +
                                    entity_xml("barrel", 2, 1) + "</entities></room>");
    // A file without a name element leaves the name empty, whereas the empty <name/> of the
    // template gives the room its file name.
    EXPECT_EQ(room->get_name(), "");  // no name element
    EXPECT_EQ(room->get_size(), Point2i(3, 2));
    EXPECT_EQ(codes(*room), "-._...");
    ASSERT_EQ(room->get_entities().size(), 2u);
    EXPECT_EQ(room->get_entities()[1]->get_type_name(), "barrel");
}

TEST_F(Room_File, MissingFileReadsTheTemplateAndTheFirstSaveMakesItsOwnFile) {
    Room room(nullptr, "fresh.xml", "");
    EXPECT_EQ(room.get_size(), Point2i(4, 3));
    EXPECT_EQ(room.get_name(), "fresh");  // the template's name element names the room after its file
    // A file that does not exist yet is the normal start of a new room, so falling back to the
    // template says nothing on the console, unlike a file that is there but cannot be read.
    EXPECT_TRUE(Varno::Headless::console_lines().empty());
    ASSERT_TRUE(room.save());
    EXPECT_TRUE(std::filesystem::exists(dir / "rooms" / "fresh.xml"));
    // The save goes to the room's own file, though the content was read from the template.
    EXPECT_EQ(read_room("template.xml"), template_text);
}

TEST_F(Room_File, BadFilesAreReportedAndNeverBreakTheRoom) {
    // Two outcomes are told apart. Without a usable grid the room takes the template's 4 by 3;
    // with a valid size but the wrong number of codes it keeps its own size and the cells are
    // padded or cut to fit. The side has a limit of its own: 100000 by 2 is only 200,000 cells,
    // fewer than the million accepted above, and is still refused.
    struct Case {
        const char* what;
        // A String and not a char pointer, because the binary case starts with a zero byte and
        // needs its length of 7 given; as a plain C string it would be empty.
        String text;
        Point2i size;      // the grid the room ends with
        const char* says;  // what the console line mentions besides the file
    } cases[] = {
        {"malformed", "<room><cells><width>3</width></room>", {4, 3}, "line"},
        {"truncated", room_xml(grid(3, 2)).substr(0, 40), {4, 3}, "line"},
        {"binary garbage", String("\x00\xff\xfe<<\x01\x02", 7), {4, 3}, "line"},
        {"negative width",
         "<room><cells><width>-3</width><height>2</height><data>______</data></cells></room>",
         {4, 3},
         "grid size"},
        {"no cells", "<room><entities/></room>", {4, 3}, "no cell grid"},
        {"zero height", "<room><cells><width>3</width><height>0</height><data/></cells></room>", {4, 3}, "grid size"},
        {"absurd side",
         "<room><cells><width>100000</width><height>2</height><data/></cells></room>",
         {4, 3},
         "grid size"},
        {"too many cells",
         "<room><cells><width>4096</width><height>4096</height><data/></cells></room>",
         {4, 3},
         "grid size"},
        {"too few codes",
         "<room><cells><width>3</width><height>2</height><data>_.</data></cells></room>",
         {3, 2},
         "cell codes"},
        {"too many codes",
         "<room><cells><width>2</width><height>1</height><data>___</data></cells></room>",
         {2, 1},
         "cell codes"},
    };
    for (const auto& c : cases) {
        // Each case reuses bad.xml, so a line left from the case before could satisfy the check on
        // the file name.
        Varno::Headless::clear_console();
        write_room("bad.xml", c.text);
        Room room(nullptr, "bad.xml", "");
        EXPECT_EQ(room.get_size(), c.size) << c.what;
        // After this the loops run one cell past the grid on each side, from -1 to the size
        // itself, since get_cell must give a cell there too and not null.
        EXPECT_TRUE(console_mentions("bad.xml", c.says)) << c.what;
        // Whatever was read, every cell of the grid can be read.
        for (int y = -1; y <= room.get_size().y; ++y)
            for (int x = -1; x <= room.get_size().x; ++x) ASSERT_NE(room.get_cell(x, y), nullptr) << c.what;
    }
    write_room("bad.xml", "<room><cells><width>3</width><height>2</height><data>_.</data></cells></room>");
    // Two codes are given for six cells, so the four missing ones are filled with -.
    EXPECT_EQ(codes(Room(nullptr, "bad.xml", "")), "_.----");  // padded with walls
}

// Five entries are written and three become entities. The dragon has an unknown kind and the
// fourth entry has no name, which counts as the unknown kind "". A box without x and y stands at
// 0, 0, and a flag without a key is stored under the empty key.
TEST_F(Room_File, UnknownKindsAreSkippedAndMissingChildrenReadAsNothing) {
    write_room("kinds.xml", room_xml(grid(5, 5), entity_xml("door", 1, 1) + entity_xml("dragon", 2, 2) +
                                                     "<entity><name>box</name></entity>" + "<entity><x>3</x></entity>" +
                                                     "<entity><name>barrel</name><flags><flag><value>v</value>"
                                                     "</flag></flags></entity>"));
    Room room(nullptr, "kinds.xml", "");
    ASSERT_EQ(room.get_entities().size(), 3u);
    // Skipped entries leave no gap in the list: door, box and barrel are at 0, 1 and 2, although
    // they are entries 1, 3 and 5 of the file.
    EXPECT_EQ(room.get_entities()[1]->get_type_name(), "box");
    EXPECT_EQ(room.get_entities()[1]->get_start_position(), Point2f(0, 0));
    EXPECT_EQ(room.get_entities()[2]->get_properties().at(""), "v");
    // The console counts entries from 1 and includes the skipped ones, so the number leads to the
    // place in the file and not to an index in get_entities().
    EXPECT_TRUE(console_mentions("kinds.xml", "entity 2 of unknown kind \"dragon\""));
    EXPECT_TRUE(console_mentions("kinds.xml", "entity 4 of unknown kind \"\""));
}

TEST_F(Room_File, MissingOrBrokenTemplateGivesTheBuiltInRoom) {
    // The empty string stands for a deleted template and the other text for one that cannot be
    // parsed. The room file nowhere.xml does not exist either, so the reader has nothing left but
    // the room built into the program.
    for (const char* t : {"", "<room><cells>"}) {
        if (*t)
            write_room("template.xml", t);
        else
            std::filesystem::remove(dir / "rooms" / "template.xml");
        Room room(nullptr, "nowhere.xml", "");
        EXPECT_EQ(room.get_size(), Point2i(21, 12)) << t;
        // Row 11 is the last of the 12 rows and holds blocks at this column, with plain wall right
        // above it.
        EXPECT_EQ(room.get_cell(5, 11)->texture_name, "block");
        EXPECT_EQ(room.get_cell(5, 10)->texture_name, "wall");
        EXPECT_TRUE(console_mentions("template.xml"));
    }
}

TEST_F(Room_File, SavingOverABrokenFileKeepsACopyFirst) {
    const String broken = "<room><cells><width>2";
    write_room("broken.xml", broken);
    Room room(nullptr, "broken.xml", "");
    // The flag tells that a file was there but could not be read, which is what makes the next
    // save keep a copy before it replaces the file.
    EXPECT_TRUE(room.is_from_broken_file());
    ASSERT_TRUE(room.save());
    // The copy has the full file name plus .broken and holds the unreadable bytes unchanged, so
    // that what was in the file can still be rescued by hand.
    EXPECT_EQ(read_room("broken.xml.broken"), broken);
    EXPECT_TRUE(console_mentions("broken.xml.broken"));
    EXPECT_NE(read_room("broken.xml"), broken);
    // The copy is kept once; a later save does not replace it.
    write_room("broken.xml.broken", "kept");
    // The word "kept" is neither the broken text nor a saved room, so the check after this save
    // shows a rewrite from either source.
    ASSERT_TRUE(room.save());
    EXPECT_EQ(read_room("broken.xml.broken"), "kept");
}

TEST_F(Room_File, FailedSaveLeavesTheOldFileWhole) {
    const String old = room_xml(grid(2, 2));
    write_room("held.xml", old);
    Room room(nullptr, "held.xml", "");
    // The edit makes the room differ from the file, so a save that went through would change the
    // bytes compared below.
    room.set_cell({0, 0}, cell_kinds().block());
    {
        // The disk fills up halfway through the write.
        const File_Size_Limit full_disk(16);
        // A save that cannot finish returns false and names the file on the console. The old file
        // must not be touched until the new text is complete, otherwise it would be left cut short
        // here.
        EXPECT_FALSE(room.save());
    }
    EXPECT_EQ(read_room("held.xml"), old);
    EXPECT_TRUE(console_mentions("held.xml"));
}

TEST_F(Room_File, RoomNamesThatLeaveTheRoomsFolderAreRefused) {
    // A name may contain a space but not consist of spaces alone. Separators of both kinds, the
    // colon and .. are refused on each platform, so a room name means the same wherever the file
    // is taken.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"room_start", true}, {"room 2", true}, {"", false},       {"   ", false},  {"../x", false},
                 {"..", false},        {"a/b", false},   {"/etc/x", false}, {"a\\b", false}, {"c:x", false}};
    for (const auto& c : cases) EXPECT_EQ(is_safe_room_name(c.name), c.safe) << c.name;

    // The unsafe name still gives a room that can be used, with the template's grid, but it cannot
    // be saved. The path checked last is where rooms/../outside.xml would end up.
    Room room(nullptr, "../outside.xml", "");
    EXPECT_EQ(room.get_size(), Point2i(4, 3));
    EXPECT_FALSE(room.save());
    EXPECT_FALSE(std::filesystem::exists(dir / "outside.xml"));
}

TEST(Room_Text, GarbageNeverCrashesTheReader) {
    use_recording_engine();
    // Besides broken markup, the inputs hold numbers that do not fit their types: a width beyond
    // 64 bits, positions at both ends of the 32-bit range and a door width of 999999999999. The
    // 5000 opening brackets try very deep or endless nesting.
    const String inputs[] = {
        "",
        "<",
        "<room/>",
        "<room><cells><width>99999999999999999999</width><height>-99999999999999</height></cells></room>",
        "<room><cells><width>2</width><height>2</height><data>____</data></cells><entities><entity><name>door"
        "</name><x>2147483647</x><y>-2147483648</y><flags><flag><key>width</key><value>999999999999</value>"
        "</flag></flags></entity></entities></room>",
        String(5000, '<'),
    };
    for (const auto& text : inputs) {
        auto room = Room::from_text(nullptr, "fuzz.xml", text);
        ASSERT_NE(room, nullptr);
        // Entering and stepping the room takes the extreme values on from the reader into play,
        // where a bad size or position could still do damage.
        room->enter(nullptr);
        for (int i = 0; i < 3; ++i) room->step(0.03f);
        EXPECT_GT(room->get_size().x, 0);
    }
}

TEST_F(Room_File, SavingAnUnchangedRoomGivesBackItsBytes) {
    // Every shipped room is in the writer's own form: reading and saving it
    // must give the same file, and a second save the same again.
    int rooms = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PELMORA_SOURCE_DIR) / "rooms")) {
        // The pack description also ends in .xml and lies in the same folder, but it is not a room
        // and has to be passed over.
        if (entry.path().extension() != ".xml" || entry.path().filename() == pack_file_name) continue;  // no room
        // Binary mode keeps the line ends as they are; a translated one would spoil the byte
        // comparison.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        String original = read.str();
        String file = entry.path().filename().string();
        if (file == "template.xml") {
            // Never a save target: its bytes go under another name.
            Room room(nullptr, file, "");
            EXPECT_FALSE(room.save());
            file = "copy_of_template.xml";
            const String name = "<name>template</name>";
            // The name element is changed together with the file name. The text must contain
            // <name>template</name> exactly: if find returned npos, replace would throw.
            original.replace(original.find(name), name.size(), "<name>copy_of_template</name>");
        }
        // The save goes to a copy in the scratch folder, so the source tree is only read.
        write_room(file, original);
        Room room(nullptr, file, "");
        ASSERT_TRUE(room.save()) << file;
        EXPECT_EQ(read_room(file), original) << file;
        // The second save comes from the same Room object, so the first one must not have changed
        // anything that the writer uses.
        ASSERT_TRUE(room.save()) << file;
        EXPECT_EQ(read_room(file), original) << file;
        ++rooms;
    }
    // With no rooms found the loop would pass without checking anything.
    EXPECT_GT(rooms, 0);
}

TEST_F(Room_File, KeysKeepTheFileOrderAndLaterKeysFollowSorted) {
    const String flags = entity_xml("terminal", 1, 1, {{"message", "hi"}, {"alt", "a"}, {"height", "1"}});
    auto room = Room::from_text(nullptr, "order.xml", room_xml(grid(3, 3), flags));
    const auto terminal = room->get_entities()[0];
    // Set after reading, looked up, and set again: the order never depends on when.
    terminal->apply_property("width", "1");
    // No call sets direction, only this lookup, and it still has its place among the expected
    // keys.
    terminal->get_property("direction");
    // A key that is already known takes the new value and stays where it was, first in the list.
    terminal->apply_property("message", "bye");
    terminal->apply_property("default", "x");
    std::vector<String> keys;
    for (const auto& [key, value] : terminal->get_properties()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<String>{"message", "alt", "height", "default", "direction", "width"}));
    EXPECT_EQ(terminal->get_properties().at("message"), "bye");

    ASSERT_TRUE(room->save());
    const String first = read_room("order.xml");
    Room again(nullptr, "order.xml", "");
    EXPECT_EQ(again.get_entities()[0]->get_properties(), terminal->get_properties());
    // In the saved file all six keys are file keys, so their order is now the one read, and
    // another save must not sort them anew.
    ASSERT_TRUE(again.save());
    EXPECT_EQ(read_room("order.xml"), first);
}

// Any XML reader takes a saved file back: what XML 1.0 may not hold (given
// as a reference or raw) is left out with a warning when the file is read,
// what it may hold comes back byte for byte, and positions are written in
// digits the reader reads back, never with an exponent.
TEST_F(Room_File, SavedFilesAreXmlForAnyReaderAndReadBackTheSame) {
    // Each value becomes the note of one box, so case i is entity i in the list and entity i + 1
    // on the console. U+FFFE is dropped while U+D7FF, the last code point before the surrogates,
    // stays. In the broken UTF-8 case both bytes go, the C3 because a space follows it, and the
    // two spaces around them remain.
    struct Case {
        const char* given;  // a property value as the file gives it
        const char* kept;
        bool warns;
    };
    const Case cases[] = {
        {"&#x1;on", "on", true},
        {"a&#xFFFE;b&#xD7FF;", "ab\xED\x9F\xBF", true},
        {"raw\x01\x1F!", "raw!", true},
        {"broken \xFF\xC3 utf-8", "broken  utf-8", true},
        {"tab&#9;newline&#10;return&#13;", "tab\tnewline\nreturn\r", false},
        {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x9A\x80 &amp; &lt;", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x9A\x80 & <",
         false},
    };
    String entities;
    for (const Case& c : cases) entities += entity_xml("box", 1, 1, {{"note", c.given}});
    // One more box with the forbidden character in its key: k, U+0002, ey is read as key. It comes
    // last, at index n.
    entities += entity_xml("box", 1, 1, {{"k&#x2;ey", "v"}});
    write_room("odd.xml", room_xml(grid(4, 3, '.'), entities));
    Varno::Headless::clear_console();
    Room first(nullptr, "odd.xml", "");
    const std::size_t n = std::size(cases);
    ASSERT_EQ(first.get_entities().size(), n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].given);
        EXPECT_EQ(first.get_entities()[i]->get_properties().at("note"), cases[i].kept);
        EXPECT_EQ(console_mentions("entity " + std::to_string(i + 1) + ":", "XML does not allow"), cases[i].warns);
    }
    EXPECT_EQ(first.get_entities()[n]->get_properties().count("key"), 1u);

    // Positions: whole numbers in full, however large; beyond any room's
    // size the reader refuses them with a warning.
    const struct {
        Point2f at;
        const char* written;
        bool kept;
    } places[] = {{{4000, 0}, "<x>4000</x>", true},
                  {{-3, 2.5f}, "<y>2.5</y>", true},
                  {{1000000, 1}, "<x>1000000</x>", false},
                  {{1, 123456792}, "<y>123456792</y>", false}};
    std::size_t i = 0;
    for (const auto& p : places) {
        SCOPED_TRACE(p.written);
        first.get_entities()[i++]->set_start_position(p.at);
    }
    ASSERT_TRUE(first.save());
    const String text = read_room("odd.xml");
    for (const auto& p : places) EXPECT_NE(text.find(p.written), String::npos) << p.written;
    EXPECT_EQ(text.find("e+"), String::npos);

    // An independent parser is asked only where python3 is installed; elsewhere this step is
    // skipped without a failure.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        // The path is relative, so the working directory has to be the one that holds the rooms
        // folder. The final True tells the parser that the input is complete, so an element left
        // open counts as an error.
        const String parse =
            "python3 -c 'import sys, xml.parsers.expat as x; "
            "x.ParserCreate().Parse(open(sys.argv[1], \"rb\").read(), True)' rooms/odd.xml";
        EXPECT_EQ(std::system(parse.c_str()), 0) << "another XML reader refuses the saved file";
    }

    // The warnings of the first read are cleared, since the check below wants none about forbidden
    // characters from the second.
    Varno::Headless::clear_console();
    Room again(nullptr, "odd.xml", "");
    // Seven boxes were saved and two are refused for their position, which leaves five.
    ASSERT_EQ(again.get_entities().size(), n + 1 - 2);
    EXPECT_EQ(again.get_entities()[0]->get_start_position(), Point2f(4000, 0));
    EXPECT_EQ(again.get_entities()[1]->get_start_position(), Point2f(-3, 2.5f));
    EXPECT_TRUE(console_mentions("entity 3 at 1000000, 1", "outside any room"));
    // What was dropped in the first read must not be in the saved file, or this read would warn
    // again. A carriage return has to be written as a reference, because XML readers turn a raw
    // one into a line feed.
    EXPECT_FALSE(console_mentions("XML does not allow"));
    // The two refused were entities 3 and 4; every text after them is back as it was.
    for (std::size_t k = 4; k < n; ++k)
        EXPECT_EQ(again.get_entities()[k - 2]->get_properties().at("note"), cases[k].kept);
    EXPECT_EQ(again.get_entities()[n - 2]->get_properties().count("key"), 1u);
}

// Room-level properties: read from <properties>, kept whether the game knows
// the key or not, written back right after the name, sorted by key; an
// empty value removes a key and a room without any writes no element.
TEST_F(Room_File, RoomPropertiesAreReadKeptAndWrittenSorted) {
    const String properties =
        "<properties>"
        "<property><key>zone</key><value>crew</value></property>"
        "<property><key>a_designer_note</key><value>x &amp; &lt;y&gt;</value></property>"
        "<property><key>music</key><value>music_crew</value></property>"
        "<property><key>empty</key><value></value></property>"
        "</properties>";
    auto room = Room::from_text(nullptr, "props.xml", room_xml({"-."}, "", "<name>props</name>" + properties));
    EXPECT_EQ(room->room_property("zone"), "crew");
    EXPECT_EQ(room->room_property("a_designer_note"), "x & <y>");
    // An empty value counts as no value, so the caller's default is returned as for a key that is
    // missing.
    EXPECT_EQ(room->room_property("empty", "none"), "none");
    EXPECT_EQ(room->room_property("chords", "0"), "0");
    room->set_room_property("music", "");
    room->set_room_property("chords", "1");
    ASSERT_TRUE(room->save());
    // Music is gone and chords has been put between the other two by sorting, not at the end. The
    // value with & and < was held unescaped in memory and is escaped again here.
    EXPECT_EQ(read_room("props.xml"),
              "<room>\n"
              "    <name>props</name>\n"
              "    <properties>\n"
              "        <property><key>a_designer_note</key><value>x &amp; &lt;y&gt;</value></property>\n"
              "        <property><key>chords</key><value>1</value></property>\n"
              "        <property><key>zone</key><value>crew</value></property>\n"
              "    </properties>\n"
              "<cells>\n"
              "        <width>2</width>\n"
              "        <height>1</height>\n"
              "<data>\n"
              "        -.\n"
              "        </data>\n"
              "    </cells>\n"
              "    <entities>\n"
              "    </entities>\n"
              "</room>\n");
    Room again(nullptr, "props.xml", "");
    EXPECT_EQ(again.get_room_properties(), room->get_room_properties());

    // Setting each remaining key to the empty string removes them all, and then the <properties>
    // element itself is left out as well.
    for (const char* key : {"a_designer_note", "chords", "zone"}) again.set_room_property(key, "");
    ASSERT_TRUE(again.save());
    EXPECT_EQ(read_room("props.xml").find("properties"), String::npos);
}

// A save keeps what the game did not understand: the declaration and
// comments, unknown elements and attributes, entries of unknown kinds or
// placed outside any room, unknown children of an entry, comments among the
// flags. Unchanged, the file comes back byte for byte; after edits, what
// was kept stays beside the entries it was beside.
TEST_F(Room_File, WhatTheGameDoesNotUnderstandIsSavedAsItWas) {
    // Of the four entries two become entities, the near box and the barrel. The hologram stands on
    // a single line, unlike what the writer produces for its own entities, so the byte comparison
    // shows that kept entries are copied and not written anew.
    const String text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- drawn by hand -->\n"
        "<room version=\"2\">\n"
        "    <name>kept</name>\n"
        "    <!-- the hall -->\n"
        "    <lighting mood=\"dim\">blue &amp; <b>grey</b></lighting>\n"
        "<cells>\n"
        "        <width>4</width>\n"
        "        <height>2</height>\n"
        "        <tiles>7</tiles>\n"
        "<data>\n"
        "        -.-.\n"
        "        ____\n"
        "        </data>\n"
        "    </cells>\n"
        "    <entities>\n"
        "        <!-- first the hologram -->\n"
        "        "
        "<entity><name>hologram</name><x>2</x><y>1</y><flags><flag><key>glow</key><value>3</value></flag></flags></"
        "entity>\n"
        "        <entity>\n"
        "            <name>box</name>\n"
        "            <x>1.25</x>\n"
        "            <y>0</y>\n"
        "            <note>by hand</note>\n"
        "            <flags>\n"
        "                <!-- heavy -->\n"
        "                <flag>\n"
        "                    <key>weight</key>\n"
        "                    <value>9</value>\n"
        "                    <unit>kg</unit>\n"
        "                </flag>\n"
        "            </flags>\n"
        "        </entity>\n"
        "        <entity><name>box</name><x>1000000</x><y>0</y></entity>\n"
        "        <!-- after the far box -->\n"
        "        <entity>\n"
        "            <name>barrel</name>\n"
        "            <x>3</x>\n"
        "            <y>0</y>\n"
        "            <flags>\n"
        "            </flags>\n"
        "        </entity>\n"
        "    </entities>\n"
        "    <music_cue at=\"3\"/>\n"
        "</room>\n"
        "<!-- the end -->\n";
    write_room("kept.xml", text);
    Varno::Headless::clear_console();
    {
        // This room is saved without an edit and goes out of scope before the file is read again
        // for the edited half.
        Room room(nullptr, "kept.xml", "");
        ASSERT_EQ(room.get_entities().size(), 2u);
        EXPECT_TRUE(console_mentions("entity 1 of unknown kind \"hologram\"", "kept in the file"));
        EXPECT_TRUE(console_mentions("entity 3 at 1000000, 0", "kept in the file"));
        EXPECT_EQ(room.get_entities()[0]->get_properties().at("weight"), "9");
        ASSERT_TRUE(room.save());
        EXPECT_EQ(read_room("kept.xml"), text);
    }

    // Edited: the box moved, the barrel gone, a lever added, a flag changed.
    auto room = std::make_shared<Room>(nullptr, "kept.xml", "");
    const auto box = room->get_entities()[0];
    box->set_start_position({2, 1});
    box->apply_property("weight", "4");
    // The list has just the box and the barrel, so index 1 is the barrel; the far box is kept text
    // and has no entity to remove.
    room->remove_entity(room->get_entities()[1]);
    room->add_entity(create_entity("lever", {0, 0}));
    ASSERT_TRUE(room->save());
    const String saved = read_room("kept.xml");
    for (const char* kept :
         {"<!-- drawn by hand -->", "<room version=\"2\">", "<!-- the hall -->",
          "<lighting mood=\"dim\">blue &amp; <b>grey</b></lighting>", "<tiles>7</tiles>", "<!-- first the hologram -->",
          "<value>3</value>", "<note>by hand</note>", "<!-- heavy -->", "<unit>kg</unit>", "<x>1000000</x>",
          "<!-- after the far box -->", "<music_cue at=\"3\"/>", "<!-- the end -->"})
        EXPECT_NE(saved.find(kept), String::npos) << kept;
    EXPECT_EQ(saved.find("barrel"), String::npos);
    // The new value goes into the old flag, whose <unit> child is among the kept pieces checked
    // above.
    EXPECT_NE(saved.find("<value>4</value>"), String::npos);
    EXPECT_NE(saved.find("<name>lever</name>"), String::npos);
    // The far box and the comment after it still follow the box.
    EXPECT_LT(saved.find("<note>by hand</note>"), saved.find("<x>1000000</x>"));
    // What was kept behind the box stays ahead of the added lever, also now that the barrel which
    // followed it is gone.
    EXPECT_LT(saved.find("<!-- after the far box -->"), saved.find("<name>lever</name>"));
    Room again(nullptr, "kept.xml", "");
    // The box and the lever are read as entities; the hologram and the far box are still in the
    // file and are passed over again.
    ASSERT_EQ(again.get_entities().size(), 2u);
    EXPECT_EQ(again.get_entities()[0]->get_start_position(), Point2f(2, 1));
}

// Positions come back as the file gave them, fractions included, and are
// written in the shortest digits that read back the same.
TEST_F(Room_File, PositionsRoundTripExactly) {
    // A leading space or plus sign is accepted, "12abc" gives the number in front, and text
    // without a number gives 0. The last value is the first float above 1 and needs all eight
    // digits, while 0.1 must not grow into 0.100000001.
    const struct {
        const char* given;
        float read;
        const char* written;
    } cases[] = {{"2.125", 2.125f, "2.125"},
                 {"0.1", 0.1f, "0.1"},
                 {" -3.75", -3.75f, "-3.75"},
                 {"7", 7, "7"},
                 {"+4.5", 4.5f, "4.5"},
                 {"12abc", 12, "12"},
                 {"none", 0, "0"},
                 {"1.0000001", 1.0000001f, "1.0000001"}};
    String entities;
    for (const auto& c : cases) entities += "<entity><name>box</name><x>" + String(c.given) + "</x><y>1</y></entity>";
    write_room("places.xml", room_xml(grid(8, 8), entities));
    Room room(nullptr, "places.xml", "");
    ASSERT_EQ(room.get_entities().size(), std::size(cases));
    ASSERT_TRUE(room.save());
    Room again(nullptr, "places.xml", "");
    const String saved = read_room("places.xml");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].given);
        // Three things are checked for each case: the value as first read, the value after a save
        // and a second read, and the digits in between. The box at 12 is kept although the grid is
        // 8 wide, so the limit on positions is not the size of this room.
        EXPECT_EQ(room.get_entities()[i]->get_start_position().x, cases[i].read);
        EXPECT_EQ(again.get_entities()[i]->get_start_position().x, cases[i].read);
        EXPECT_NE(saved.find("<x>" + String(cases[i].written) + "</x>"), String::npos);
    }
}

// A file with more entities than a room may hold is read up to the cap,
// says so, and is saved over only when the player agreed to lose the rest.
TEST_F(Room_File, ARoomOverTheEntityCapIsReadUpToItAndNotSavedOverUnasked) {
    // Entries of a kind the game does not know cost the least to read; the
    // last one under the cap and the first over it are boxes.
    String entities;
    // The short entry is 31 characters long, so 40 for each leaves room and the text is built
    // without growing again and again.
    entities.reserve(static_cast<std::size_t>(max_room_entities + 2) * 40);
    // Entry number max_room_entities is a box and so is the next one. Exactly one entity in the
    // room proves the cap at both sides: one less would lose the first box, one more would let the
    // second in.
    for (long i = 1; i <= max_room_entities + 2; ++i)
        entities += i == max_room_entities || i == max_room_entities + 1
                        ? "<entity><name>box</name><x>1</x><y>1</y></entity>"
                        : "<entity><name>q</name></entity>";
    const String text = room_xml(grid(3, 3), entities);
    write_room("crowd.xml", text);
    Varno::Headless::clear_console();
    Room room(nullptr, "crowd.xml", "");
    EXPECT_EQ(room.get_entities().size(), 1u);
    // The entries past the cap are the second box and one q. The unknown kinds before it count
    // towards the cap although they create no entity.
    EXPECT_EQ(room.get_entities_left_out(), 2);
    EXPECT_TRUE(console_mentions("crowd.xml", "the other 2 left out"));
    EXPECT_FALSE(room.save());
    EXPECT_TRUE(console_mentions("saving would lose them: not saved"));
    EXPECT_EQ(read_room("crowd.xml"), text);
    // The argument true stands for the player's consent to lose the entries left out; without it
    // the save above returns false and leaves the file as it was.
    ASSERT_TRUE(room.save(true));
    Room again(nullptr, "crowd.xml", "");
    EXPECT_EQ(again.get_entities().size(), 1u);
    EXPECT_EQ(again.get_entities_left_out(), 0);
    const String saved = read_room("crowd.xml");
    long entries = 0;
    for (std::size_t at = saved.find("<entity>"); at != String::npos; at = saved.find("<entity>", at + 1)) ++entries;
    // The unknown entries under the cap are written back as kept text, so the file has the full
    // number of entries though the room has a single entity.
    EXPECT_EQ(entries, max_room_entities);
}

// The template stands in for new rooms: nothing, a door to it included, ever
// saves over it.
TEST_F(Room_File, TheTemplateIsNeverSavedOver) {
    // Declared before the room, so it is destroyed after it and the room's pointer stays valid.
    Stub_Services services;
    auto room = std::make_shared<Room>(&services, "template.xml", "");
    room->set_cell({1, 1}, cell_kinds().block());
    Varno::Headless::clear_console();
    EXPECT_FALSE(room->save());
    // The consent that lets a room over the entity cap be saved does not help here.
    EXPECT_FALSE(room->save(true));
    EXPECT_TRUE(console_mentions("template", "never saved over"));
    EXPECT_EQ(read_room("template.xml"), template_text);
}

// A player's copy of a shipped room saved before rooms had properties keeps
// the facts its name gave it then; a file with a <properties> element, even
// an empty one, has only what it says. The names count only in the game's
// own station: a folder with no pack.xml, or one with the shipped id.
TEST_F(Room_File, FilesFromBeforeRoomPropertiesKeepTheFactsOfTheirNames) {
    // The first three file names each carry one fact, and room_01 carries none. The two cases with
    // a <properties> element, one empty and one with another key, show that its mere presence
    // turns the name off.
    struct Case {
        const char* file_name;
        const char* properties;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"room_end.xml", "", "ends_game", "1"},
        {"room_00.xml", "", "chords", "1"},
        {"room_end_0.xml", "", "music", "music"},
        {"room_end.xml", "<properties/>", "ends_game", ""},
        {"room_00.xml", "<properties><property><key>zone</key><value>hub</value></property></properties>", "chords",
         ""},
        {"room_01.xml", "", "ends_game", ""},
    };
    const auto pack = [](const char* id) {
        return String("<pack><id>") + id +
               "</id><name>N</name><author>A</author><version>1</version>"
               "<start_room>room_01</start_room><start_door>in</start_door></pack>";
    };
    // Each folder is tried with all six cases. A pack.xml that cannot be read does not count as a
    // missing one, so there the file names give nothing.
    const struct {
        const char* what;
        String pack_xml;  // empty: no pack.xml
        bool names_count;
    } folders[] = {
        {"no pack.xml", "", true},
        {"the shipped station", pack(shipped_station_id), true},
        {"a station of one's own", pack("my-station"), false},
        {"an unreadable pack.xml", "<pack>", false},
    };
    for (const auto& folder : folders) {
        // The pack file of the folder before has to go, because the first kind of folder is the
        // one without any.
        std::filesystem::remove(dir / "rooms" / pack_file_name);
        if (!folder.pack_xml.empty()) write_room(pack_file_name, folder.pack_xml);
        for (const Case& c : cases) {
            // The room text is handed over directly, but the answer still depends on the pack.xml
            // that lies in the rooms folder at this moment.
            auto room = Room::from_text(nullptr, c.file_name, room_xml({"-."}, "", String("<name/>") + c.properties));
            EXPECT_EQ(room->room_property(c.key), folder.names_count ? c.expected : "")
                << folder.what << ": " << c.file_name << " " << c.properties;
        }
    }
    // The last round left an unreadable pack.xml, with which the name room_end would not count.
    std::filesystem::remove(dir / "rooms" / pack_file_name);
    auto old_end = Room::from_text(nullptr, "room_end.xml", room_xml({"-."}, "", "<name/>"));
    EXPECT_TRUE(old_end->ends_game());
    // In this room a cell left of the grid is plain wall.
    EXPECT_EQ(old_end->get_cell(-1, 0), cell_kinds().wall());
}
