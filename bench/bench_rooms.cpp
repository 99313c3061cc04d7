#include "bench/bench_rooms.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/file_ops.h"
#include "entities/spark.h"
#include "presentation/sound_effects.h"
#include "world/room.h"

namespace Bench {

namespace {

struct Placement {
    const char* kind;
    const char* flags;  // the <flag> elements, already written out
};

// One cycle of kinds; the room repeats it until it has enough entities.
// Every other cycle starts with a cannon, so a 200-entity room has five,
// firing often enough that rockets and their sparks are always in the air.
const Placement cannon = {
    "cannon", "<flag><key>interval</key><value>1.5</value></flag><flag><key>power</key><value>1.5</value></flag>"};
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

}  // namespace

Varno::String busy_room_text(int entity_count) {
    std::ostringstream out;
    out << "<room>\n    <name>busy</name>\n<cells>\n        <width>" << busy_width << "</width>\n        <height>"
        << busy_height << "</height>\n<data>\n";
    for (int y = 0; y < busy_height; ++y) {
        out << "        ";
        for (int x = 0; x < busy_width; ++x) {
            const bool floor = y == busy_height - 1 || y == 0;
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
    constexpr int count = sizeof(cycle) / sizeof(cycle[0]);
    for (int i = 0; i < entity_count - 2; ++i) {
        const Placement& p = (i % (2 * count) == 0) ? cannon : cycle[i % count];
        // Spread over the free rows just above each ledge and the floor.
        const int x = 2 + (i * 7) % (busy_width - 4);
        static constexpr int rows[] = {3, 7, 11, 14};
        const int y = rows[(i / 5) % 4];
        out << "        <entity><name>" << p.kind << "</name><x>" << x << "</x><y>" << y << "</y><flags>" << p.flags
            << "</flags></entity>\n";
    }
    out << "    </entities>\n</room>\n";
    return out.str();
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
Varno::String folder;
}

const Varno::String& scratch_folder() { return folder; }

void enter_scratch_folder() {
    if (!folder.empty()) return;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / ("pelmora_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "rooms");
    std::filesystem::copy_file(std::filesystem::path(PELMORA_SOURCE_DIR) / "rooms" / "template.xml",
                               dir / "rooms" / "template.xml", std::filesystem::copy_options::overwrite_existing);
    Varno::File_Ops::set_data_dir(PELMORA_SOURCE_DIR);
    std::filesystem::current_path(dir);
    folder = dir.string();
}

std::shared_ptr<Room> make_busy_room(Services& services, int entity_count, int sparks) {
    seed_game_random(7);
    auto room = Room::from_text(&services, "busy.xml", busy_room_text(entity_count), "in");
    room->enter(nullptr);
    for (int i = 0; i < sparks; i += 10)
        burst_sparks(room, Varno::Point2f(4.0f + (i % 30), 6.0f), 10, 4.0f, "sparks");
    return room;
}

}  // namespace Bench
