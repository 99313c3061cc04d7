// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers of the world and entity tests: the headless engine, a stand-in
// for the play state, a probe entity, small rooms built from text, and a
// scratch rooms folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/core/headless.h"
#include "entities/entity_base.h"
#include "presentation/view_painter.h"
#include "presentation/room_events.h"
#include "world/play_services.h"
#include "world/room.h"

// Builds rooms from text, records what happens to them, and gives file tests a folder of their
// own. room_from turns rows into XML through room_xml and hands it to Room::from_text, while tests
// on Scratch_Rooms write files and load them from disk. Both switch the headless engine on first,
// through a static that calls Headless::enable once per process. Probe and Stub_Services note the
// calls they get in public fields, which tests read afterwards.
inline void use_recording_engine() {
    static const bool once = (Varno::Headless::enable(), true);
    (void)once;
}

// The room's sounds and rumble since they were last taken, played as the
// play state plays them.
inline void hand_on(Room& room) { play_room_events(room.take_events()); }
// One step as the play state runs it: the step, then what it made heard and felt.
inline void step_room(Room& room, float seconds) {
    room.step(seconds);
    hand_on(room);
}

// Draws an entity as the room view does, at `cell_pixels` a cell.
inline void paint(Entity_Base& entity, int cell_pixels) {
    View_Painter painter(cell_pixels);
    entity.render(painter);
}

class Stub_Services : public Play_Services {
public:
    bool is_collected(const Varno::String& room_name) const override {
        for (const auto& r : collected)
            if (r == room_name) return true;
        return false;
    }
    void add_collected(const Varno::String& room_name) override { collected.push_back(room_name); }
    const std::vector<Varno::String>& get_collected() const override { return collected; }

    std::vector<Varno::String> collected;
};

// The doors the player took among the room's events not yet taken.
inline std::vector<Step_Event> doors_taken(const Room& room) {
    std::vector<Step_Event> doors;
    for (const Step_Event& e : room.get_events())
        if (e.kind == Step_Event::Kind::door_taken) doors.push_back(e);
    return doors;
}

// An entity kind of the tests' own, with its flags open for setting up cases.
class Probe : public Entity_Base {
public:
    explicit Probe(const Varno::Point2f& at = {}, const Varno::Vector2f& box = {1, 1}, bool moving = true,
                   const Varno::String& texture = "")
        : Entity_Base("probe", texture, at, box, moving, Varno::Point2i(1, 1)) {}
    ~Probe() override = default;
    // The copy takes along the counts, the recorded lists and the on_step hook, so it does not
    // start from zero.
    std::shared_ptr<Entity_Base> clone() const override { return std::make_shared<Probe>(*this); }

    void step(float seconds, Entity_List& spawned, Entity_List& removed) override {
        ++steps;
        // The hook runs before the base step and gets the same two lists, so a test can spawn or
        // remove entities mid-step. Calling an empty std::function would throw, hence the check.
        if (on_step) on_step(spawned, removed);
        Entity_Base::step(seconds, spawned, removed);
    }
    void on_collide(Direction side) override {
        collisions.push_back(side);
        Entity_Base::on_collide(side);
    }
    void on_contacts(Entity_Span contacts) override {
        // A span only views memory held elsewhere, so its pointers are copied out. Even an empty
        // span adds a list, so the size of contact_lists counts the calls.
        contact_lists.emplace_back(contacts.begin(), contacts.end());
        Entity_Base::on_contacts(contacts);
    }
    void on_still() override {
        ++stills;
        Entity_Base::on_still();
    }

    void set_solid(bool on) { solid = on; }
    void set_indexed(bool on) { indexed = on; }
    void set_deadly(bool on) { deadly = on; }
    void set_lifetime(float seconds) { lifetime = seconds; }
    void set_collides(bool on) { collides = on; }

    int steps = 0;
    int stills = 0;
    std::vector<Direction> collisions;
    std::vector<Entity_Refs> contact_lists;
    std::function<void(Entity_List& spawned, Entity_List& removed)> on_step;
};

// Room text with the grid given row by row (one string per row).
inline Varno::String room_xml(const std::vector<Varno::String>& rows, const Varno::String& entities = "",
                              const Varno::String& name = "<name>x</name>") {
    std::ostringstream out;
    // The width comes from the first row alone, so uneven rows go through as given. grid(4, 3,
    // '.') gives width 4 and height 3; no rows give 0 and 0.
    out << "<room>" << name << "<cells><width>" << (rows.empty() ? 0 : rows[0].size()) << "</width><height>"
        << rows.size() << "</height><data>\n";
    for (const auto& r : rows) out << r << "\n";
    out << "</data></cells><entities>" << entities << "</entities></room>";
    return out.str();
}

inline Varno::String entity_xml(const Varno::String& kind, int x, int y,
                                const std::vector<std::pair<Varno::String, Varno::String>>& flags = {}) {
    std::ostringstream out;
    out << "<entity><name>" << kind << "</name><x>" << x << "</x><y>" << y << "</y><flags>";
    // Keys and values go in unescaped, so they must already be valid inside XML.
    for (const auto& [k, v] : flags) out << "<flag><key>" << k << "</key><value>" << v << "</value></flag>";
    out << "</flags></entity>";
    return out.str();
}

// A grid of w x h cells of one code.
inline std::vector<Varno::String> grid(int w, int h, char code = '-') {
    // Sizes must not be negative: the cast would turn -1 into a huge count and the construction
    // would throw.
    return std::vector<Varno::String>(static_cast<std::size_t>(h), Varno::String(static_cast<std::size_t>(w), code));
}

// Every entity of the room that is a Kind, in list order.
template <class Kind>
std::vector<std::shared_ptr<Kind>> all_of(const Room& room) {
    // The cast also accepts types derived from Kind, and null entries are skipped.
    std::vector<std::shared_ptr<Kind>> found;
    for (const auto& e : room.get_entities())
        if (auto k = std::dynamic_pointer_cast<Kind>(e)) found.push_back(k);
    return found;
}

inline std::shared_ptr<Room> room_from(const std::vector<Varno::String>& rows, Play_Services* services = nullptr,
                                       const Varno::String& entities = "", const Varno::String& file = "test.xml",
                                       const Varno::String& entry_door = "") {
    use_recording_engine();
    return Room::from_text(services, file, room_xml(rows, entities), entry_door);
}

// A room that ends the game: open space outside its grid.
inline std::shared_ptr<Room> open_room_from(const std::vector<Varno::String>& rows) {
    use_recording_engine();
    return Room::from_text(nullptr, "test.xml",
                           room_xml(rows, "",
                                    "<name>x</name><properties><property><key>ends_game</key><value>1</value>"
                                    "</property></properties>"));
}

// Runs the test inside a fresh working directory holding an empty rooms/
// folder, so room files are read from and written to a scratch place.
class Scratch_Rooms : public ::testing::Test {
protected:
    void SetUp() override {
        use_recording_engine();
        // Saved before the check below, because TearDown runs and returns here even after a failed
        // SetUp.
        old_dir = std::filesystem::current_path();
        // mkdtemp writes the name it picks over the six X, so this must be a writable array.
        char pattern[] = "/tmp/pelmora_rooms_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::filesystem::create_directory(dir / "rooms");
        std::filesystem::current_path(dir);
        Varno::Headless::clear_console();
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted. The error code keeps a failed
        // cleanup from throwing.
        std::filesystem::current_path(old_dir);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void write_room(const Varno::String& file, const Varno::String& text) {
        std::ofstream(dir / "rooms" / file, std::ios::binary) << text;
    }
    Varno::String read_room(const Varno::String& file) {
        // A file that cannot be opened gives empty text, just like an empty file.
        std::ifstream in(dir / "rooms" / file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool console_mentions(const Varno::String& a, const Varno::String& b = "") {
        // Both parts must be on the same line; found on two different lines they do not count.
        for (const auto& line : Varno::Headless::console_lines())
            if (line.find(a) != Varno::String::npos && line.find(b) != Varno::String::npos) return true;
        return false;
    }

    std::filesystem::path old_dir, dir;
};
