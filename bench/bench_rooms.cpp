// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_rooms.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/file_ops.h"
#include "entities/spark.h"
#include "presentation/sound_effects.h"
#include "world/entity_factory.h"
#include "world/room.h"

namespace Bench {

namespace {

// Builds what the benchmarks run on: room files as text, live rooms filled with sparks or still
// things, a scratch folder to work in, and a heap reading to compare before and after. Each text
// builder writes the grid, then an entry door named "in", then its entities at computed positions,
// so the same arguments give the same text. Callers parse that text directly or write it under the
// relative path "rooms/", which is why the scratch folder has to be entered first. The picks of
// the densest and the largest station room are worked out on first use and kept for the rest of
// the run.
struct Placement {
    const char* kind;
    const char* flags;  // the <flag> elements, already written out
};

// One cycle of kinds; the room repeats it until it has enough entities.
const Placement cannon = {
    "cannon", "<flag><key>interval</key><value>1.5</value></flag><flag><key>power</key><value>1.5</value></flag>"};
// The cannon is not in this table: the generators put it in place of every fortieth entry, which
// would otherwise be the first enemy of a cycle.
const Placement cycle[] = {
    {"enemy", ""},
    {"enemy", ""},
    {"box", ""},
    {"barrel", ""},
    {"enemy", ""},
    {"spike", ""},
    {"disk", ""},
    {"laserdisk", ""},
    {"ladder", "<flag><key>height</key><value>3</value></flag>"},
    {"gate", "<flag><key>default</key><value>closed</value></flag>"},
    {"lever", ""},
    {"terminal", "<flag><key>message</key><value>Hold on &amp; look up</value></flag>"},
    {"arrow", "<flag><key>direction</key><value>left</value></flag>"},
    {"npc", "<flag><key>message</key><value>Busy day.</value></flag>"},
    {"gate_lever", ""},
    {"disk_gate", "<flag><key>number</key><value>3</value></flag>"},
    {"laserdisk_gate", ""},
    {"enemy", ""},
    {"barrel", ""},
    {"box", ""},
};
// Follows the table, now 20 kinds. The busy room derives its cannon spacing from it, but the
// generated room has the resulting 40 written out, so a change to the table's length has to be
// carried over there.
constexpr int cycle_length = sizeof(cycle) / sizeof(cycle[0]);

// Kind and flags go into the XML as they are, so any special character in them must already be
// escaped, as in the terminal's "&amp;".
void write_entity(std::ostringstream& out, const Placement& p, int x, int y) {
    out << "        <entity><name>" << p.kind << "</name><x>" << x << "</x><y>" << y << "</y><flags>" << p.flags
        << "</flags></entity>\n";
}

// Rows of the generated rooms: a ledge every `ledge_spacing` rows.
constexpr int ledge_spacing = 5;

}  // namespace

// The two doors count towards entity_count, so 100 gives 98 entities from the table, and a count
// of 2 or less leaves just the doors. The door positions and the entity rows are fixed numbers
// meant for a 40 x 16 grid and do not follow busy_width and busy_height.
Varno::String busy_room_text(int entity_count) {
    std::ostringstream out;
    out << "<room>\n    <name>busy</name>\n<cells>\n        <width>" << busy_width << "</width>\n        <height>"
        << busy_height << "</height>\n<data>\n";
    for (int y = 0; y < busy_height; ++y) {
        out << "        ";
        for (int x = 0; x < busy_width; ++x) {
            const bool floor = y == busy_height - 1 || y == 0;
            // The side walls stop four rows above the bottom, so in a 16-row grid they end at row
            // 11 and the doors stand from row 12.
            const bool side = (x == 0 || x == busy_width - 1) && (y < busy_height - 4);
            // Ledges every fourth row, broken every eighth column.
            const bool ledge = y > 0 && y % 4 == 0 && x % 8 != 3 && x % 8 != 4;
            out << ((floor || side || ledge) ? '_' : (x + y) % 5 == 0 ? '.' : '-');
        }
        out << "\n";
    }
    out << "        </data>\n    </cells>\n    <entities>\n";
    out << "        <entity><name>door</name><x>0</x><y>12</y><flags><flag><key>door_name</key><value>in</value>"
           "</flag><flag><key>height</key><value>2</value></flag></flags></entity>\n";
    out << "        <entity><name>door</name><x>39</x><y>12</y><flags><flag><key>door_name</key><value>out</value>"
           "</flag><flag><key>height</key><value>2</value></flag><flag><key>target_room</key><value>busy</value>"
           "</flag></flags></entity>\n";
    for (int i = 0; i < entity_count - 2; ++i) {
        // Every other cycle starts with a cannon, so a 200-entity room has
        // five, firing often enough that rockets and sparks are always about.
        const Placement& p = (i % (2 * cycle_length) == 0) ? cannon : cycle[i % cycle_length];
        // Spread over the free rows just above each ledge and the floor.
        const int x = 2 + (i * 7) % (busy_width - 4);
        // Five entities in a row share one of these rows before the next is used. For i = 7, x is
        // 2 + 49 % 36 = 15 and the row is rows[1] = 7. As 7 and 36 have no common factor, x takes
        // 36 different columns before it repeats.
        static constexpr int rows[] = {3, 7, 11, 14};
        write_entity(out, p, x, rows[(i / 5) % 4]);
    }
    out << "    </entities>\n</room>\n";
    return out.str();
}

// The entry door counts as one of entity_count and is written even when the count is 0, which is
// how the one-cell empty room is made.
Varno::String generated_room_text(int width, int height, int entity_count) {
    std::ostringstream out;
    out << "<room>\n    <name>generated</name>\n<cells>\n        <width>" << width << "</width>\n        <height>"
        << height << "</height>\n<data>\n";
    for (int y = 0; y < height; ++y) {
        out << "        ";
        for (int x = 0; x < width; ++x) {
            const bool border = y == 0 || y == height - 1 || x == 0 || x == width - 1;
            // Ledges broken every sixteenth column so that things can fall through.
            const bool ledge = y % ledge_spacing == 0 && x % 16 != 7 && x % 16 != 8;
            out << ((border || ledge) ? '_' : (x + y) % 5 == 0 ? '.' : '-');
        }
        out << "\n";
    }
    out << "        </data>\n    </cells>\n    <entities>\n";
    // The row just above the lowest inner ledge. With a height of 200 that ledge is row 195, so
    // this is 194 and the door, two cells high, covers rows 193 and 194.
    const int floor_y = ((height - 2) / ledge_spacing) * ledge_spacing - 1;
    out << "        <entity><name>door</name><x>0</x><y>" << floor_y - 1
        << "</y><flags><flag><key>door_name</key><value>in</value></flag>"
           "<flag><key>height</key><value>2</value></flag></flags></entity>\n";
    // The free row above each ledge, every second cell of it.
    const int rows = std::max(1, (height - 2) / ledge_spacing);
    // At least one, since the slot is divided by it below and a width under 6 would give zero.
    const int columns = std::max(1, (width - 4) / 2);
    const long slots = static_cast<long>(rows) * columns;
    // In a 200 x 200 room there are 39 rows of 98 columns, 3822 slots. With 5000 entities, i runs
    // to 4998 and the last slot is 4998 * 3822 / 4999 = 3821, still in range; as there are more
    // entities than slots, some slots get two. The product is taken in long so that big rooms with
    // many entities do not overflow an int.
    for (int i = 0; i < entity_count - 1; ++i) {
        // Spread evenly over the slots whatever the count.
        const long slot = (static_cast<long>(i) * slots) / std::max(1, entity_count - 1);
        const int row = static_cast<int>(slot / columns), column = static_cast<int>(slot % columns);
        // The clamp keeps entities off the bottom border in rooms too low for a full ledge
        // spacing.
        const int y = std::min(height - 2, (row + 1) * ledge_spacing - 1);
        const int x = 2 + 2 * column;
        write_entity(out, i % 40 == 0 ? cannon : cycle[i % cycle_length], x, y);
    }
    // The room benchmarks cut exactly this closing text off by its length to append entities of
    // their own, so a change here must be made in their copies too.
    out << "    </entities>\n</room>\n";
    return out.str();
}

// Unlike the other rooms, the ledges here have no gaps, and the door is written on top of the
// given number of crawlers.
Varno::String crawler_room_text(int width, int height, int crawlers) {
    std::ostringstream out;
    out << "<room>\n    <name>crawlers</name>\n<cells>\n        <width>" << width << "</width>\n        <height>"
        << height << "</height>\n<data>\n";
    for (int y = 0; y < height; ++y) {
        out << "        ";
        for (int x = 0; x < width; ++x) {
            const bool border = y == 0 || y == height - 1 || x == 0 || x == width - 1;
            out << ((border || y % ledge_spacing == 0) ? '_' : '-');
        }
        out << "\n";
    }
    out << "        </data>\n    </cells>\n    <entities>\n";
    out << "        <entity><name>door</name><x>0</x><y>" << ledge_spacing - 2
        << "</y><flags><flag><key>door_name</key><value>in</value></flag>"
           "<flag><key>height</key><value>1</value></flag></flags></entity>\n";
    const int rows = std::max(1, (height - 2) / ledge_spacing);
    for (int i = 0; i < crawlers; ++i) {
        const int row = i % rows;
        // Crawlers fill the rows in turn, and each further round moves 37 columns on. At 1000 x
        // 1000 there are 199 rows, so crawler 250 is in round 1, row 51: x = 2 + (37 + 561) % 996
        // = 600, y = 259.
        const int x = 2 + static_cast<int>((static_cast<long>(i / rows) * 37 + row * 11) % std::max(1, width - 4));
        out << "        <entity><name>enemy</name><x>" << x << "</x><y>" << (row + 1) * ledge_spacing - 1
            << "</y></entity>\n";
    }
    out << "    </entities>\n</room>\n";
    return out.str();
}

// Fills rows 1 to 3 of each five-row band and leaves row 4 to the crawlers and row 0 to the ledge.
// In a room 1000 wide a band takes 3 * 998 = 2994 things, so number 3000 lands in band 1 at x = 7,
// y = 6.
void add_still_things(Room& room, int count) {
    static const char* const kinds[] = {"spike", "ladder", "box", "barrel", "arrow", "gate"};
    const Varno::Point2i size = room.get_size();
    // The three rows above each crawler's row, every cell of them in turn.
    const long columns = std::max(1, size.x - 2);
    for (int i = 0; i < count; ++i) {
        const long slot = i;
        const long band = slot / (3 * columns);
        const int y = static_cast<int>(band * ledge_spacing + 1 + (slot / columns) % 3);
        const int x = static_cast<int>(1 + slot % columns);
        // Rows only go up with i, so the first one to reach the bottom border ends the loop; a
        // small room then gets fewer things than asked for.
        if (y >= size.y - 1) break;
        room.add_entity(create_entity(kinds[i % 6], Varno::Point2f(static_cast<float>(x), static_cast<float>(y))));
    }
}

bool Services::is_collected(const Varno::String& room_name) const {
    for (const auto& r : collected)
        if (r == room_name) return true;
    return false;
}

void Services::add_collected(const Varno::String& room_name) {
    if (!is_collected(room_name)) collected.push_back(room_name);
}

namespace {
// Empty until the scratch folder has been entered, which also serves as the mark that the setup is
// done.
Varno::String folder;

// Reads the station's rooms once: (name, entities, cells) of each.
struct Station_Room {
    Varno::String name;
    long entities = 0;
    long cells = 0;
};

std::vector<Station_Room> station_rooms() {
    std::vector<Station_Room> rooms;
    // The names come from the source tree, not from the scratch folder, so rooms the benchmarks
    // generate can never be picked as station rooms.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PELMORA_SOURCE_DIR) / "rooms")) {
        if (entry.path().extension() != ".xml" || entry.path().stem() == "template" || entry.path().stem() == "pack")
            continue;
        // A new one for each room, so that nothing recorded while loading one carries over to the
        // next.
        Services services;
        Room room(&services, entry.path().filename().string(), "");
        rooms.push_back({entry.path().stem().string(), static_cast<long>(room.get_entities().size()),
                         static_cast<long>(room.get_size().x) * room.get_size().y});
    }
    // Ties go to the first name, so the choice is the same on every machine.
    std::sort(rooms.begin(), rooms.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return rooms;
}

}  // namespace

const Varno::String& scratch_folder() { return folder; }

// Further calls return at once. The process id keeps runs at the same time apart, and overwriting
// copes with a folder left behind under a reused id. The name is stored last, so if a step throws,
// the setup does not count as done.
void enter_scratch_folder() {
    if (!folder.empty()) return;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / ("pelmora_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "rooms");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PELMORA_SOURCE_DIR) / "rooms"))
        if (entry.path().extension() == ".xml")
            std::filesystem::copy_file(entry.path(), dir / "rooms" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    Varno::File_Ops::set_data_dir(PELMORA_SOURCE_DIR);
    std::filesystem::current_path(dir);
    folder = dir.string();
}

// The first call loads every station room, so make it before the timed loop. The strict comparison
// keeps the earlier name on a tie, and the result is empty if no room has an entity.
Varno::String station_densest() {
    static const Varno::String name = [] {
        Station_Room best;
        for (const auto& r : station_rooms())
            if (r.entities > best.entities) best = r;
        return best.name;
    }();
    return name;
}

Varno::String station_largest() {
    static const Varno::String name = [] {
        Station_Room best;
        for (const auto& r : station_rooms())
            if (r.cells > best.cells) best = r;
        return best.name;
    }();
    return name;
}

// The random generator is seeded before the room is built, so each call starts from the same
// sequence. Sparks come in bursts of ten at x = 4, 14 and 24 in turn, so 25 asked for means three
// bursts.
std::shared_ptr<Room> make_busy_room(Services& services, int entity_count, int sparks) {
    seed_game_random(7);
    auto room = Room::from_text(&services, "busy.xml", busy_room_text(entity_count), "in");
    room->enter(nullptr);
    for (int i = 0; i < sparks; i += 10) burst_sparks(room, Varno::Point2f(4.0f + (i % 30), 6.0f), 10, 4.0f, "sparks");
    return room;
}

// The room must be owned by a shared_ptr, or shared_from_this throws. Whole bursts of ten are
// added, so 1995 sparks with 2000 wanted end at 2005 by this count.
void top_up_sparks(Room& room, int sparks) {
    int have = 0;
    for (const auto& e : room.get_entities())
        if (e && e->get_type_name() == "spark") ++have;
    const Varno::Point2i size = room.get_size();
    const auto self = room.shared_from_this();
    // Bursts spread along the free rows, moving along with every call.
    static long next = 0;
    // The burst number is kept between calls and between rooms. In a 100 x 50 room, burst 10 goes
    // to x = 2 + 130 % 96 = 36 and y = 3 + (70 % 9) * 5 = 38.
    for (; have < sparks; have += 10, ++next) {
        const float x = 2.0f + static_cast<float>((next * 13) % std::max(1, size.x - 4));
        const float y =
            3.0f + static_cast<float>(((next * 7) % std::max(1, (size.y - 4) / ledge_spacing)) * ledge_spacing);
        burst_sparks(self, Varno::Point2f(x, y), 10, 4.0f, "sparks");
    }
}

// Large blocks that malloc maps on their own are missing from uordblks, so hblkhd is added;
// without it a big grid might not show up. The figure covers the whole process, so only the
// difference between two readings tells what a room holds.
double heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

}  // namespace Bench
