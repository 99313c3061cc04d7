// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/room_doors.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/file_ops.h"
#include "entities/door.h"
#include "world/pack_file.h"
#include "world/room.h"
#include "world/room_file.h"

using Varno::String;

namespace {

// Lists rooms by their files, reads a room's doors from its file or from the loaded room, and
// judges whether a door's link leads to a door that leads back. Both readers give the same
// Door_Names, so check_door_link can set a live room with unsaved edits against other rooms on
// disk. Its Link_Check then goes with the same door to describe_link, which puts it into words.
// Nothing is kept between calls, so a link to another room is checked against that room's file as
// it is at that moment.
constexpr const char* room_ending = ".xml";
constexpr const char* template_name = "template";

void add_rooms_in(const String& dir, std::vector<String>& names) {
    if (dir.empty()) return;
    std::error_code error;
    // With the error_code forms a missing or unreadable folder ends the loop instead of throwing;
    // names found before a failure stay in the list.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& p = it->path();
        // Only the last ending counts: the "room_01.xml.broken" that Room::save may leave here has
        // the extension ".broken" and is passed over.
        if (p.extension() != room_ending) continue;
        const String name = p.stem().string();
        if (name == template_name || p.filename() == pack_file_name || !is_safe_room_name(name)) continue;
        names.push_back(name);
    }
}

// The door a player arriving by `name` comes out at, as the room's enter finds it.
const Door_Names* find_named(const std::vector<Door_Names>& doors, const String& name) {
    // An empty name matches the first door, and of two doors with one name the first wins. The
    // pointer goes into `doors`, so it is good only while that vector lives unchanged.
    for (const auto& d : doors)
        if (name.empty() || d.door_name == name) return &d;
    return nullptr;
}

}  // namespace

std::vector<String> existing_room_names() {
    std::vector<String> names;
    add_rooms_in(Varno::File_Ops::rooms_write_dir(), names);
    add_rooms_in(Varno::File_Ops::rooms_dir(), names);
    // A shipped room with an edited copy was added from both folders; unique drops only equal
    // neighbours, so the sort must come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool room_file_exists(const String& room_name) {
    // The name may come straight from a door's target_room, so it is tested before a path is built
    // from it.
    return is_safe_room_name(room_name) &&
           Varno::File_Ops::file_exists(Varno::File_Ops::room_read_path(room_name + room_ending));
}

std::vector<Door_Names> doors_in_room_file(const String& room_name, String* start_door) {
    std::vector<Door_Names> doors;
    // Cleared before the early returns: check_door_link passes a string that still holds its own
    // room's start door.
    if (start_door) start_door->clear();
    if (!room_file_exists(room_name)) return doors;
    Room_File_Data data;
    String problem;
    // Quietly: the room says what is wrong with its file when it is entered.
    if (!read_room_file_at(Varno::File_Ops::room_read_path(room_name + room_ending), data, problem, false))
        return doors;
    if (start_door)
        if (const auto it = data.properties.find(start_door_property); it != data.properties.end())
            *start_door = it->second;
    for (const Room_File_Entry& entry : data.entries) {
        if (entry.kind != "door") continue;
        Door_Names d;
        for (const auto& [key, value] : entry.flags) {
            if (key == "door_name") d.door_name = value;
            if (key == "target_room") d.target_room = value;
            if (key == "target_door") d.target_door = value;
        }
        doors.push_back(d);
    }
    return doors;
}

std::vector<Door_Names> doors_in_room(const Room& room) {
    std::vector<Door_Names> doors;
    for (const auto& e : room.get_entities()) {
        if (!e || !dynamic_cast<const Door*>(e.get())) continue;
        const auto& p = e->get_properties();
        auto value = [&](const char* key) {
            const auto it = p.find(key);
            // A property the door lacks reads as "", just as a flag missing from the file does.
            return it == p.end() ? String() : it->second;
        };
        // The order follows the fields of Door_Names; all three are strings, so a swap would still
        // compile.
        doors.push_back({value("door_name"), value("target_room"), value("target_door")});
    }
    return doors;
}

Doors_Of_Room doors_of_room(const Room& room, const String& room_name) {
    return {room_name, doors_in_room(room), room.room_property(start_door_property)};
}

Link_Check check_door_link(const Doors_Of_Room& own, const Door_Names& door, const Station_Start& start) {
    Link_Check check;
    if (door.target_room.empty()) return check;
    const bool same_room = door.target_room == own.room;
    // A link within the room needs no file, so it can be checked before the room is first saved.
    if (!same_room && !room_file_exists(door.target_room)) {
        check.state = Link_State::no_room;
        return check;
    }
    // For a link within the room this copy stays as it is, and the far door is sought among the
    // live doors rather than those last saved.
    Doors_Of_Room far_room = own;
    if (!same_room) {
        far_room.room = door.target_room;
        far_room.doors = doors_in_room_file(door.target_room, &far_room.start_door);
    }
    check.arrival = arrival_door_name(far_room.room, door.target_door, far_room.start_door, start);
    const Door_Names* far = find_named(far_room.doors, check.arrival);
    if (!far) {
        check.state = Link_State::no_door;
        return check;
    }
    // Copied, since `far` points into far_room, which ends with this call.
    check.far_door = *far;
    // The way back is resolved by the same rule as the way out. Say door "in" of room_01 leads to
    // room_02/out: if "out" targets room_01/side, `back` is "side", not "in", and the link is
    // one_way; if "out" targets room_03, `back` is null, with the same result.
    const Door_Names* back =
        far->target_room == own.room
            ? find_named(own.doors, arrival_door_name(own.room, far->target_door, own.start_door, start))
            : nullptr;
    // Doors are told apart by name; two doors of one room with one name are one door to a traveller.
    const bool leads_back = back && back->door_name == door.door_name;
    check.state = leads_back ? Link_State::both_ways : Link_State::one_way;
    return check;
}

String describe_link(const Door_Names& door, const Link_Check& check) {
    const String name = door.door_name.empty() ? String("(unnamed)") : door.door_name;
    // Only these two states have far_door filled in, so only they can name the door behind an
    // empty target.
    const bool found = check.state == Link_State::one_way || check.state == Link_State::both_ways;
    String far_door = door.target_door;
    if (far_door.empty())
        far_door = found ? (check.far_door.door_name.empty() ? String("(unnamed)") : check.far_door.door_name) +
                               " (its start)"
                         : String("(its start)");
    const String far = door.target_room + "/" + far_door;
    switch (check.state) {
    case Link_State::no_target: return "door " + name + ": no target room, not an exit";
    case Link_State::no_room: return "door " + name + " -> " + far + ": DANGLING, no room " + door.target_room;
    case Link_State::no_door:
        if (!door.target_door.empty())
            return "door " + name + " -> " + far + ": DANGLING, " + door.target_room + " has no door " +
                   door.target_door;
        if (!check.arrival.empty())
            return "door " + name + " -> " + far + ": DANGLING, its start is door " + check.arrival + ", which " +
                   door.target_room + " does not have";
        // An empty arrival matches any first door, so failing with it means the door list was
        // empty; a room file that exists but cannot be read ends here too.
        return "door " + name + " -> " + far + ": DANGLING, " + door.target_room + " has no door at all";
    case Link_State::one_way: {
        const Door_Names& f = check.far_door;
        return "door " + name + " -> " + far + ": ONE-WAY, it leads to " +
               (f.target_room.empty() ? String("nowhere")
                                      : f.target_room + "/" + (f.target_door.empty() ? "(its start)" : f.target_door));
    }
    case Link_State::both_ways: return "door " + name + " -> " + far + ": linked both ways";
    }
    // Reached only by a value outside the enum; without a default case, a compiler can warn when a
    // new state is not handled.
    return String();
}
