// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check_rooms.h"
#include "game/control_pictures.h"

#include "game/command_line_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "engine/core/console.h"
#include "engine/core/warnings.h"
#include "engine/core/file_ops.h"
#include "engine/core/headless.h"
#include "engine/core/i18n.h"
#include "engine/platform/process.h"
#include "game/controls.h"
#include "engine/core/resources.h"
#include "engine/ui/text_box.h"
#include "game/reach.h"
#include "game/stations.h"
#include "presentation/hud.h"
#include "entities/disk.h"
#include "entities/disk_gate.h"
#include "entities/door.h"
#include "entities/player.h"
#include "entities/terminal.h"
#include "world/arrival.h"
#include "world/cell_kind.h"
#include "game/station_preview.h"
#include "world/pack_file.h"
#include "world/room.h"

using Varno::String;

namespace {

// This file is loaded, and what the reader says of it is reported, but it is not put in
// station.rooms. The checks of doors, messages, disks and reach therefore never see it.
const char* const template_file = "template.xml";

// Names the place where the entity starts, with fractions cut off: a start at (3.5, 7) is written
// as (3, 7).
String describe(const Entity_Base& e) {
    return e.get_type_name() + " at (" + std::to_string(int(e.get_start_position().x)) + ", " +
           std::to_string(int(e.get_start_position().y)) + ")";
}

// A property that is missing reads the same as one that is empty, so callers need only test for
// empty.
String prop(const Entity_Base& e, const String& key) {
    const auto& props = e.get_properties();
    const auto it = props.find(key);
    return it == props.end() ? String() : it->second;
}

// Keeps the room's entity order, which decides what "the first door" means in door_named. The
// pointers are shared with the room, so two results can be compared by pointer to tell whether
// they are the same door.
std::vector<std::shared_ptr<Door>> doors_of(const Room& room) {
    std::vector<std::shared_ptr<Door>> doors;
    for (const auto& e : room.get_entities())
        if (auto d = std::dynamic_pointer_cast<Door>(e)) doors.push_back(d);
    return doors;
}

// The door a traveller comes out at: the one of that name, or the first
// door for no name (as the game places the player).
std::shared_ptr<Door> door_named(const Room& room, const String& name) {
    // When two doors share a name the first one is taken; check_doors reports the double name
    // separately.
    for (const auto& d : doors_of(room))
        if (name.empty() || prop(*d, "door_name") == name) return d;
    return nullptr;
}

// The door a traveller arriving at `here` by `door` comes out at: the named
// one, or the room's start for no name.
std::shared_ptr<Door> arrival_door(const Station& station, const Station_Room& here, const String& door) {
    // Null when the room lacks the door that arrival_name gives. If that name is empty too,
    // door_named falls back to the room's first door, so null then means a room without doors.
    return door_named(*here.room, station.arrival_name(here.name, door));
}

// 0 left edge, 1 right edge, -1 neither.
int side_of(const Door& door, const Room& room) {
    // Both comparisons are exact: in a room 20 cells wide the right edge is x = 19, and a door at
    // 18.5 is on neither edge.
    const float x = door.get_start_position().x;
    if (x == 0) return 0;
    if (x == float(room.get_size().x - 1)) return 1;
    return -1;
}

// Runs of spaces and tabs give no empty words, so a blank text gives an empty list. A line break
// is not a separator here, which is why callers cut the text with split_lines first.
std::vector<String> words_of(const String& text) {
    std::vector<String> words;
    String word;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Keeps empty pieces, unlike words_of: an empty text gives one empty line, and a break at the end
// gives a last empty one. The result thus has at least one element, and blank lines count towards
// the height of a message.
std::vector<String> split_lines(const String& text) {
    std::vector<String> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == String::npos ? String::npos : nl - start));
        if (nl == String::npos) return lines;
        start = nl + 1;
    }
}

// Where a player arriving by `door` stands, as the room's enter places it:
// one door width inside, at the door's own height for a new game, else with
// its feet on the door's floor (a player that left standing). True when that
// box overlaps a solid cell: play cannot go on from there.
bool arrives_in_wall(const Room& room, const Door& door, bool new_game, int& cell_x, int& cell_y) {
    Varno::Point2f at = door.get_start_position();
    const int side = side_of(door, room);
    if (side == 0) at.x += door.get_size().x;
    if (side == 1) at.x -= door.get_size().x;
    // y grows downwards, so the door's floor is its y plus its height. With a door at y = 5 that
    // is 2 high and a player 1.5 high, a traveller's box starts at 5 + 2 - 1.5 = 5.5, and a new
    // game's at 5.
    at.y = new_game ? at.y : at.y + door.get_size().y - Player::player_height;
    // Shrinks the box a little so that rounding does not draw in a cell it merely touches. A lower
    // edge at 7.000001 would give row ceil(7.000001) - 1 = 7; with the inset it gives row 6, the
    // last one the box really covers.
    constexpr float inset = 0.01f;
    const int x0 = int(std::floor(at.x + inset)), x1 = int(std::ceil(at.x + Player::player_width - inset)) - 1;
    const int y0 = int(std::floor(at.y + inset)), y1 = int(std::ceil(at.y + Player::player_height - inset)) - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (room.is_solid_cell(x, y)) {
                // The cell is written only when the answer is true, and it is the first solid one,
                // searching row by row from the top.
                cell_x = x;
                cell_y = y;
                return true;
            }
    return false;
}

// Follows each door to its far end and back. A broken link ends that door's checks early, since
// the later ones need both ends; edges, heights and the arrival cell are compared only for two
// doors that lead to each other. Each door is judged from its own side, so one bad pair can be
// reported from both rooms.
void check_doors(const Station& station, const Station_Room& here, std::vector<Room_Problem>& out) {
    const Room& room = *here.room;
    const String path = station.path_of(here.file);
    // A door with no target door arrives at the door the room names as its start.
    if (const String start = room.room_property(start_door_property); !start.empty() && !door_named(room, start))
        out.push_back({path, "room property \"" + String(start_door_property) + "\" names door \"" + start +
                                 "\", which the room does not have"});
    std::map<String, int> names;
    // Counted in full before the doors are checked, so that each door of a shared name is
    // reported, the first as well as the later ones. Doors without a name are counted together
    // under the empty name.
    for (const auto& d : doors_of(room)) ++names[prop(*d, "door_name")];
    for (const auto& d : doors_of(room)) {
        const String name = prop(*d, "door_name");
        const String label = "door \"" + name + "\"";
        auto problem = [&](const String& text) { out.push_back({path, label + " " + text}); };
        if (names[name] > 1) problem("has the name of another door of the room");
        const int side = side_of(*d, room);
        if (side < 0)
            problem("is not on the left or right edge (x = " + std::to_string(int(d->get_start_position().x)) + ")");
        // The door where a new game starts is the one door that may go without a target room, so
        // station.start_room and station.start_door must be set before this runs.
        const String target = prop(*d, "target_room");
        if (target.empty()) {
            // A new game's arrival needs no way back through it.
            if (!(here.name == station.start_room && name == station.start_door)) problem("names no target room");
            continue;
        }
        const Station_Room* there = station.find(target);
        if (!there) {
            problem("leads to room \"" + target + "\", which has no file");
            continue;
        }
        const String target_door = prop(*d, "target_door");
        const auto back = arrival_door(station, *there, target_door);
        if (!back) {
            const String start = station.arrival_name(there->name, target_door);
            if (!target_door.empty())
                problem("leads to door \"" + target_door + "\" of " + there->file + ", which has no such door");
            else if (!start.empty())
                problem("has no target door and leads to the start of " + there->file + ", door \"" + start +
                        "\", which " + there->file + " does not have");
            else
                problem("has no target door and leads to " + there->file + ", which has no door to arrive at");
            continue;
        }
        // The way back is resolved by the same rule as the way out, so a far door without a target
        // door is judged by where it would really lead. Comparing pointers catches a link that
        // returns to the right room but through another of its doors.
        const auto return_door = arrival_door(station, here, prop(*back, "target_door"));
        if (prop(*back, "target_room") != here.name || return_door != d) {
            problem("leads to door \"" + prop(*back, "door_name") + "\" of " + there->file +
                    ", which does not lead back to it");
            continue;
        }
        // Arriving beside a door on the edge it left by, the player would
        // walk straight back out.
        const int arrival_side = side_of(*back, *there->room);
        // side is -1 for a door off both edges, which has already been reported; without the first
        // test, two such doors would count as being on the same edge.
        if (side >= 0 && side == arrival_side)
            problem("leaves by the " + String(side == 0 ? "left" : "right") + " edge and arrives at door \"" +
                    prop(*back, "door_name") + "\" of " + there->file + " on the same edge");
        if (d->get_size().y != back->get_size().y)
            problem("is not as high as door \"" + prop(*back, "door_name") + "\" of " + there->file);
        // The far room and the far door are tested, with false for new_game because a traveller is
        // placed with its feet on the door's floor.
        if (int x = 0, y = 0; arrives_in_wall(*there->room, *back, false, x, y))
            problem("leads to door \"" + prop(*back, "door_name") + "\" of " + there->file +
                    ", where the arriving player stands in the solid cell (" + std::to_string(x) + ", " +
                    std::to_string(y) + ")");
    }
}

// Rooms reachable from the first room through doors.
std::set<String> reachable_rooms(const Station& station) {
    std::set<String> seen;
    std::vector<String> todo;
    // Only names that station.find knows are put on the list, here and below, so its result can be
    // used unchecked when a room is taken off. If the start room is missing the set stays empty.
    if (station.find(station.start_room)) todo.push_back(station.start_room);
    while (!todo.empty()) {
        const String name = todo.back();
        todo.pop_back();
        // A room can be put on the list several times before its first visit. The failed insert
        // drops the repeats, which also ends the walk where doors lead in circles.
        if (!seen.insert(name).second) continue;
        for (const auto& d : doors_of(*station.find(name)->room)) {
            const String target = prop(*d, "target_room");
            if (station.find(target) && !seen.count(target)) todo.push_back(target);
        }
    }
    return seen;
}

// Speaks a language while it lives, then the one before.
class Scoped_Language {
public:
    // The old language is read in the initialiser list, which runs before the body changes it.
    explicit Scoped_Language(const String& code) : before(Varno::current_language()) { Varno::set_language(code); }
    ~Scoped_Language() { Varno::set_language(before); }
    // A copy would set the old language back a second time, at the end of its own life, so copying
    // is ruled out.
    Scoped_Language(const Scoped_Language&) = delete;
    Scoped_Language& operator=(const Scoped_Language&) = delete;

private:
    String before;
};

// The controls a text names, "[jump]" and the like, in order.
std::vector<String> placeholders(const String& text) {
    std::vector<String> found;
    for (std::size_t open = text.find('['); open != String::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open);
        if (close == String::npos) break;
        found.push_back(text.substr(open, close - open + 1));
    }
    // Sorting makes the lists of two texts comparable when a translation names the controls in
    // another order. Repeats are kept, so naming "[jump]" twice differs from naming it once.
    std::sort(found.begin(), found.end());
    return found;
}

// Takes each terminal's message and alt text through the languages and asks three things: whether
// it fits the panel, whether a translation names the same controls as the English, and whether
// each bracketed name is a control. The box is borrowed from the local panel, which has to live as
// long as the loops.
void check_messages(const Station& station, const Station_Room& here, std::vector<Room_Problem>& out) {
    // The panel as the play state draws it.
    const Message_Panel panel;
    const Varno::Text_Box* box = &panel.get_box();
    for (const auto& e : here.room->get_entities()) {
        const auto* terminal = dynamic_cast<const Terminal*>(e.get());
        if (!terminal) continue;
        for (const auto& [key, english] : {std::pair<String, String>("message", terminal->get_message()),
                                           std::pair<String, String>("alt", terminal->get_alt())})
            for (const Varno::Language& language : Varno::languages()) {
                // A terminal need not have an alt text, so an empty one is no problem.
                if (key == "alt" && english.empty()) continue;
                // Every language's text as the game shows it; one the catalogs
                // lack is the English, checked once.
                const bool in_english = language.code == String("en");
                const String text =
                    in_english
                        ? english
                        : Varno::tr_room_in(language.code, terminal->text_context(here.room->get_name(), key), english);
                if (!in_english && text == english) continue;
                // The controls' names in that language too ("left stick").
                const Scoped_Language speaking(language.code);
                // Prefixes the report with the text it is about, such as "message" for the English
                // and "message (de)" for a translation with the code de.
                const String what = in_english ? key : key + " (" + language.code + ")";
                // As a player reads it: the controls named by the first keys, and
                // by the pad's buttons; each problem once.
                std::set<String> seen;
                // A control takes up a different width as a key and as a pad button, so a text can
                // fit with one and not with the other. The set of seen problems spans both passes:
                // the same sentence is reported once, but two different line counts give two
                // reports.
                for (const bool pad : {false, true}) {
                    Varno::Input_Device device;
                    device.pad = pad;
                    device.pad_kind = Varno::Pad_Kind::xbox;
                    // Refers to device by reference. Both are made afresh in each pass, and the
                    // source is used only during the call below, so the reference stays valid.
                    const Varno::Text_Box::Piece_Source pieces = [&](const String& name,
                                                                     std::vector<Varno::Text_Piece>& p) {
                        return control_pieces(name, default_controls(), device, p);
                    };
                    for (const String& p : message_fit_problems(*box, text, pieces))
                        if (seen.insert(p).second)
                            out.push_back({station.path_of(here.file), describe(*e) + ": " + what + " " + p});
                }
                if (!in_english && placeholders(text) != placeholders(english))
                    out.push_back({station.path_of(here.file),
                                   describe(*e) + ": " + what + " does not name the controls its English names"});
                for (std::size_t open = text.find('['); open != String::npos; open = text.find('[', open + 1)) {
                    const std::size_t close = text.find(']', open);
                    if (close == String::npos) break;
                    const String name = text.substr(open, close - open + 1);
                    // A name that fill_in_controls hands back unchanged is no control. To leave
                    // ordinary bracketed text alone, only lower-case letters and underscores count
                    // as a name: in "[jmp]" the first other character after the opening bracket is
                    // the closing one, at index 4 = size - 1, so it can be reported, while "[]"
                    // and "[Note 2]" are passed over.
                    if (fill_in_controls(name, default_controls()) == name && name.size() > 2 &&
                        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", 1) == name.size() - 1)
                        out.push_back({station.path_of(here.file),
                                       describe(*e) + ": " + what + " names \"" + name + "\", which is no control"});
                }
            }
    }
}

}  // namespace

// Finds words too wide for the box, a single word that wrapping leaves on a paragraph's last line,
// and more lines than the box has room for. The measuring is done in a probe with the same
// corners, font and tab width, so the caller's box is not touched.
std::vector<String> message_fit_problems(const Varno::Text_Box& box, const String& text,
                                         const Varno::Text_Box::Piece_Source& pieces) {
    std::vector<String> problems;
    const Varno::Font& font = Varno::get_Fonts()[box.get_font_name()];
    const float width = box.get_lower_right().x - box.get_upper_left().x;
    const float height = box.get_lower_right().y - box.get_upper_left().y;
    // Counts whole lines only: a box 100 high with a font 24 high has room for 4. A font height of
    // zero gives room for none instead of a division by zero.
    const int room_for = font.get_text_height() > 0 ? int(height / font.get_text_height()) : 0;
    // The box's own layout, a paragraph at a time, so that a line the wrap
    // made can be told from one the writer broke.
    Varno::Text_Box probe(box.get_upper_left(), box.get_lower_right(), box.get_font_name(), "", box.get_color(), false,
                          box.get_justification(), box.get_tab_width());
    // Set before the loop, so that both the word widths and the wrapping are worked out with the
    // pictures that stand in for the controls.
    probe.set_piece_source(pieces);
    int lines = 0;
    for (const String& paragraph : split_lines(text)) {
        // Words are cut at blanks only, so a control is measured together with the punctuation
        // that clings to it, as in "[jump],".
        for (const String& word : words_of(paragraph))
            if (probe.line_width(word) > width)
                problems.push_back("has the word \"" + word + "\", wider than the panel");
        probe.set_text(paragraph);
        const std::vector<String> laid = split_lines(probe.layout_text());
        // A blank paragraph still adds one line, as split_lines never returns an empty list.
        lines += int(laid.size());
        // More than one line here means that the wrap made the break, so a single word the writer
        // set on a line of its own is not reported. The second test also makes sure there is a
        // word for front to return.
        if (laid.size() > 1 && words_of(laid.back()).size() == 1)
            problems.push_back("leaves \"" + words_of(laid.back()).front() + "\" alone on a line");
    }
    if (lines > room_for)
        problems.push_back("runs past the panel: " + std::to_string(lines) + " lines, room for " +
                           std::to_string(room_for));
    return problems;
}

namespace {

// Collects bare file names in a set, so a room found both in the shipped folder and among the
// edited ones is listed once, and the rooms are later loaded in name order. The pack file ends in
// .xml too but is no room, so it is left out.
void add_room_files(const String& dir, std::set<String>& files, std::vector<Room_Problem>& out) {
    // With an error code to write to, opening a folder that cannot be read does not throw: the
    // loop has nothing to visit and the reason is reported after it.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const String file = entry.path().filename().string();
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0 && file != pack_file_name &&
            entry.is_regular_file(error))
            files.insert(file);
    }
    if (error) out.push_back({dir, "cannot read the folder: " + error.message()});
}

}  // namespace

// Runs in a fixed order: collect the file names, resolve their paths, load the rooms, and only
// then check what ties rooms together, since a door or a disk gate can depend on a room that sorts
// later. Whatever the caller had in station is overwritten first, so the loaded rooms are as much
// a result as the list of problems.
std::vector<Room_Problem> check_rooms(const String& dir, Station& station, const String& start_room,
                                      const String& start_door) {
    std::vector<Room_Problem> out;
    station = Station();
    station.start_room = start_room;
    station.start_door = start_door;
    std::set<String> files;
    station.dir = dir.empty() ? Varno::File_Ops::rooms_dir() : dir;
    if (dir.empty()) {
        // The game's own choice: the shipped rooms, each under its edited copy
        // when the player has one.
        add_room_files(Varno::File_Ops::rooms_dir(), files, out);
        const String edited = Varno::File_Ops::rooms_write_dir();
        if (!edited.empty() && Varno::File_Ops::directory_exists(edited)) add_room_files(edited, files, out);
    } else {
        add_room_files(dir, files, out);
        // Has to come before room_read_path is asked for the paths. The setting outlives this
        // function, so both ways out of it set the folder again.
        Varno::File_Ops::set_rooms_dir(dir);
    }
    // At this point the list can hold nothing but folders that could not be read, so the check
    // stops before it loads half a station and reports its missing rooms as well.
    if (!out.empty()) {
        Varno::File_Ops::set_rooms_dir("");
        return out;
    }
    // The paths are resolved while the chosen rooms folder is still in force; after the rooms are
    // loaded it is set again.
    for (const String& file : files) station.paths[file] = Varno::File_Ops::room_read_path(file);
    // A station of its own may carry its translations beside its rooms.
    Varno::set_station_locale_dir(dir.empty() ? String() : dir + "/locale");

    // What the reader prints is picked up from the headless console record below and becomes part
    // of the problems, so an echo would show it twice. This relies on the caller having turned
    // headless mode on.
    Varno::set_console_echo(false);
    for (const String& file : files) {
        const std::size_t before = Varno::Headless::console_lines().size();
        auto room = std::make_shared<Room>(nullptr, file, "");
        const auto& lines = Varno::Headless::console_lines();
        // The reader says "Room file PATH: what"; the path is ours to give.
        const String prefix = "Room file " + station.path_of(file) + ": ";
        // rfind from position 0 can only match at the very start of the line. A line without the
        // prefix is kept whole, so no message is lost.
        for (std::size_t i = before; i < lines.size(); ++i) {
            const String& line = lines[i];
            out.push_back({station.path_of(file), line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line});
        }
        room->attach_entities();
        // The room's name is its file name without the four characters of ".xml", so "cellar.xml"
        // becomes "cellar". Doors give their target rooms in that form.
        if (file != template_file)
            station.rooms.push_back({file, file.substr(0, file.size() - 4), station.path_of(file), room});
    }
    Varno::set_console_echo(true);
    Varno::File_Ops::set_rooms_dir("");

    // Only the first thing wrong with the start is reported, as each test needs what the one
    // before it has shown. The door's name is compared once more after door_named, because that
    // function answers an empty name with the first door, and such a door must not pass for the
    // named one.
    const Station_Room* first = station.find(station.start_room);
    if (!first)
        out.push_back({station.path_of(station.start_room + ".xml"), "missing: a new game starts there"});
    else if (!door_named(*first->room, station.start_door) ||
             prop(*door_named(*first->room, station.start_door), "door_name") != station.start_door)
        out.push_back(
            {station.path_of(first->file), "has no door \"" + station.start_door + "\", where a new game starts"});
    else if (int x = 0, y = 0; arrives_in_wall(*first->room, *door_named(*first->room, station.start_door), true, x, y))
        out.push_back({station.path_of(first->file), "door \"" + station.start_door +
                                                         "\": a new game starts in the solid cell (" +
                                                         std::to_string(x) + ", " + std::to_string(y) + ")"});

    // Disks are added up over all the rooms before any gate is looked at, because a gate may ask
    // for disks that lie in other rooms. Each entity adds 1 if it is a disk and 0 if not.
    int disks = 0;
    for (const auto& r : station.rooms)
        for (const auto& e : r.room->get_entities()) disks += dynamic_cast<const Disk*>(e.get()) != nullptr;

    const std::set<String> reached = reachable_rooms(station);
    for (const auto& r : station.rooms) {
        check_doors(station, r, out);
        check_messages(station, r, out);
        // Without a start room nothing would be reachable; the one problem about the missing room
        // then stands in for a line about each of the others.
        if (first && !reached.count(r.name))
            out.push_back({station.path_of(r.file), "cannot be reached through doors from " + station.start_room});
        // A gate that asks for exactly as many disks as the station holds can still be opened, so
        // only a larger number is reported.
        for (const auto& e : r.room->get_entities())
            if (const auto* gate = dynamic_cast<const Disk_Gate*>(e.get()); gate && gate->get_number() > disks)
                out.push_back({station.path_of(r.file), describe(*e) + " asks for " +
                                                            std::to_string(gate->get_number()) +
                                                            " disks; the station holds " + std::to_string(disks)});
    }
    // The Stations screen shows a picture it cannot use as the first room
    // drawn small, without a word: here is where the designer hears of it.
    if (!dir.empty())
        if (const Station_Preview::Read preview = Station_Preview::read(dir); preview.present && !preview.usable())
            out.push_back({preview.path, preview.problem});
    return out;
}

// Settles which folder to check, goes headless, reads the pack file for the start, then runs
// check_rooms and, if asked, the reach check. Returns 2 for a wrong command line, 1 when there are
// problems and 0 when there are none.
int run_check_rooms(int argc, char** argv) {
    String parse_error;
    const std::optional<Varno::Parsed_Options> parsed =
        Varno::parse_mode_options(game_mode_options("--check-rooms"), argc, argv, parse_error);
    if (!parsed) {
        std::cerr << "pelmora --check-rooms: " << parse_error << "\n"
                  << "usage: pelmora --check-rooms [DIR] [--pack DIR|ID] [--reach]\n";
        return 2;
    }
    String dir = parsed->positionals.empty() ? String() : parsed->positionals[0];
    const bool reach = parsed->has("--reach");
    if (parsed->has("--pack")) {
        // Found before the player's folders are shut: an id names one of theirs.
        Station_Entry station;
        // Stays empty while all is well. Both ways of going wrong write their reason here, so that
        // they share one message and one exit below.
        String problem;
        if (!dir.empty())
            problem = "give a folder or --pack, not both";
        else if (!find_station(parsed->value("--pack"), station, problem))
            problem = "--pack: " + problem;
        if (!problem.empty()) {
            std::cerr << "pelmora --check-rooms: " << Varno::printable(problem) << "\n"
                      << "usage: pelmora --check-rooms [DIR] [--pack DIR|ID] [--reach]\n";
            return 2;
        }
        dir = station.dir;
    }
    Varno::Headless::enable();
    // The rooms the game ships (or the project's), never the player's own.
    const Varno::File_Ops::Player_Folders_Off player_folders_off;
    // It only reads: a stop signal ends it at once (the reach proof takes minutes).
    const Varno::Process::Stop_At_Once stop_at_once;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();

    // A station's own pack.xml says where its game starts.
    const String folder = dir.empty() ? Varno::File_Ops::rooms_dir() : dir;
    const String pack_path = folder + "/" + pack_file_name;
    Pack_Info pack;
    String pack_problem;
    std::vector<Room_Problem> pack_problems;
    // The pack file is optional, so its absence is no problem. One that cannot be read is
    // reported, but the rooms are still checked.
    if (Varno::File_Ops::file_exists(pack_path) && !read_pack_file(pack_path, pack, pack_problem))
        pack_problems.push_back({pack_path, pack_problem});
    // The two are filled in separately, so a pack file that names only its start room still gets
    // the usual first door.
    if (pack.start_room.empty()) pack.start_room = first_room_name;
    if (pack.start_door.empty()) pack.start_door = first_door_name;

    Station station;
    std::vector<Room_Problem> problems = check_rooms(dir, station, pack.start_room, pack.start_door);
    // Must follow check_rooms, which begins by overwriting the whole station and would wipe the
    // flag, and come before check_reach is given the station.
    station.fills_disk_counter = pack.id.empty() || pack.id == shipped_station_id;
    // Held apart until now because check_rooms returns a list of its own. They go to the front, so
    // a faulty pack file is read about before the trouble it may cause in the rooms.
    problems.insert(problems.begin(), pack_problems.begin(), pack_problems.end());
    // Runs even when the rooms have problems. Its report is printed at once, ahead of the list,
    // and its problems count towards the total and the exit status.
    if (reach) {
        const Reach_Report report = check_reach(station);
        std::cout << report.text;
        problems.insert(problems.end(), report.problems.begin(), report.problems.end());
    }
    for (const auto& p : problems) std::cout << p.file << ": " << p.text << "\n";
    std::cout << station.rooms.size() << " rooms checked, " << problems.size() << " problems\n";
    return problems.empty() ? 0 : 1;
}
