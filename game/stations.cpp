// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/stations.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/core/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/game.h"
#include "engine/core/i18n.h"
#include "engine/core/warnings.h"
#include "engine/core/xml.h"
#include "game/command_line_table.h"
#include "game/packs.h"
#include "entities/entity_base.h"
#include "world/cell_kind.h"
#include "world/entity_factory.h"
#include "world/room.h"

using Varno::String;
namespace fs = std::filesystem;

namespace {

constexpr const char* room_ending = ".xml";
constexpr const char* template_file = "template.xml";
constexpr const char* progress_file = "progress.txt";
// The start room and door are also spelled out in pack_text, and first_room builds both; a change
// to one has to be made in all of them, or a new station would name a start it lacks.
constexpr const char* default_start_room = "room_start";
constexpr const char* default_start_door = "in";
constexpr const char* new_station_id = "my-station";
// Bounds the search in free_station_id.
constexpr int max_free_id_tries = 1000;

// The one record of the station in play, set to the shipped one on first use. choose_station
// writes it together with the folders that belong to it, so a direct assignment elsewhere would
// let them drift apart.
Station_Entry& current() {
    static Station_Entry station = shipped_station();
    return station;
}

// Goes by the name alone and does not look at what the path is. The template and the pack file
// share the rooms' ending and are left out, as is a name the game would refuse to load.
bool is_room_file(const fs::path& p) {
    const String file = p.filename().string();
    return p.extension() == room_ending && file != template_file && file != pack_file_name &&
           is_safe_room_name(p.stem().string());
}

// Escapes text that goes between tags. Quotes are left alone, so the result does not fit inside an
// attribute.
String xml_text(const String& text) {
    String out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The last part of the path: "stations/moon//" gives "moon". "/" gives an empty text, which
// run_new_pack replaces with a name of its own.
String folder_name(const String& dir) {
    String d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    const auto slash = d.rfind('/');
    return slash == String::npos ? d : d.substr(slash + 1);
}

// A text written into a new station's room file: in the player's language,
// but in English under the pseudo language, which is for trying layouts and
// would leave its stand-in letters in the file for good.
String kept_text(const char* english) {
    return Varno::current_language() == Varno::pseudo_language ? String(english) : _(english);
}

// The template's first room: a floor from the door "in" on the left to a
// ledge, and beyond it open space, which this room lets the player drift out
// into (walking off the ledge ends the game). Built as a room and written by
// the room writer, like every room the game saves.
constexpr int first_room_width = 21, first_room_height = 12, ledge_end = 15;

std::shared_ptr<Room> first_room() {
    const Cell_Kinds& kinds = cell_kinds();
    std::vector<const Cell_Kind*> cells;
    cells.reserve(std::size_t(first_room_width) * first_room_height);
    // Cells go in row by row from the top, so x = 3, y = 2 is number 2 * 21 + 3 = 45. Row 0 is
    // solid all the way across, column 0 all the way down, rows 10 and 11 form the floor up to
    // column 14, and from column 15 on there is space below the top row.
    for (int y = 0; y < first_room_height; ++y)
        for (int x = 0; x < first_room_width; ++x)
            cells.push_back(x >= ledge_end && y > 0         ? kinds.space()
                            : (y == 0 || y >= 10 || x == 0) ? kinds.block()
                                                            : kinds.wall());
    std::shared_ptr<Room> room =
        Room::blank(nullptr, String(default_start_room) + room_ending, {first_room_width, first_room_height});
    room->set_grid({first_room_width, first_room_height}, std::move(cells));
    room->set_room_property("ends_game", "1");
    // TRANSLATORS: the name card of the first room of a station a designer
    // has just made; written into its room file in the designer's language.
    room->set_room_property("title", kept_text(N_("The first room")));
    // Sets an entity up as a room file would: create it, apply its properties, tell it they are
    // complete, then hand it to the room. A kind that create_entity cannot make is left out.
    const auto place = [&](const char* kind, int x, int y, std::vector<std::pair<String, String>> flags) {
        const std::shared_ptr<Entity_Base> e = create_entity(kind, Varno::Point2f(float(x), float(y)));
        if (!e) return;
        for (const auto& [key, value] : flags) e->apply_property(key, value);
        e->end_file_properties();
        room->add_entity(e);
    };
    // Two cells high from row 8, so it covers rows 8 and 9 and stands on the floor at row 10. Its
    // name must match the start door in the pack file.
    place("door", 0, 8, {{"door_name", default_start_door}, {"height", "2"}});
    // TRANSLATORS: a terminal's text in a designer's new station. [editor]
    // becomes the player's key for the editor: keep it as it is.
    place("terminal", 6, 9, {{"message", kept_text(N_("A new station of your own. [editor] edits this room."))}});
    return room;
}

// The id is written without escaping, so it must be a valid one; make_station checks that first.
String pack_text(const String& id, const String& name) {
    // A folder's name may hold what no XML file may (a control character):
    // that goes, and a name left blank is the template's own.
    String shown = Varno::xml_lawful_text(name);
    // Looks at the name after the unlawful characters are gone, since a name made only of those is
    // blank by now.
    if (shown.find_first_not_of(" \t\r\n") == String::npos) shown = "My station";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n    <id>" + id + "</id>\n    <name>" + xml_text(shown) +
           "</name>\n    <author>Your name</author>\n    <version>1</version>\n"
           "    <licence>CC-BY-SA-4.0</licence>\n    <description>A station of my own.</description>\n"
           "    <start_room>room_start</start_room>\n    <start_door>in</start_door>\n</pack>\n";
}

// Whether `path` names `folder` or something in it, spelled out from the
// working folder: no link on the way is followed.
bool is_inside(const String& path, const String& folder) {
    // Compares part by part and not as text, so "/data/packs2" is not inside "/data/packs", while
    // "/data/packs" itself counts as inside. Both paths are made absolute first, so a relative one
    // can be compared with a full one.
    std::error_code error;
    const fs::path p = fs::absolute(path, error).lexically_normal(), f = fs::absolute(folder, error).lexically_normal();
    auto pi = p.begin(), fi = f.begin();
    // A folder spelled with a slash at its end has an empty last part, which stops the comparison
    // instead of failing it.
    for (; fi != f.end() && !fi->empty(); ++pi, ++fi)
        if (pi == p.end() || *pi != *fi) return false;
    return true;
}

// An id made of a folder's name: a-z, 0-9 and '-', else the template's own.
String id_from(const String& name) {
    // "Deep Space 9!" becomes "deep-space-9": capitals are lowered, each run of other characters
    // becomes a single '-', and none is kept at either end. Bytes of letters outside ASCII count
    // as other characters.
    String id;
    for (const char c : name) {
        const char low = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        const bool ok = (low >= 'a' && low <= 'z') || (low >= '0' && low <= '9');
        if (ok)
            id += low;
        else if (!id.empty() && id.back() != '-')
            id += '-';
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    if (id.size() > 64) id.resize(64);
    // Catches a name that left nothing, such as "!!!", and anything else the pack rules refuse.
    return is_valid_pack_id(id) ? id : String(new_station_id);
}

}  // namespace

String Station_Entry::title() const {
    if (!pack.name.empty()) return pack.name;
    return folder_name(dir);
}

// A folder without a pack file is a plain station with the default start and no problem. One whose
// pack file cannot be read gets the same defaults but has `problem` set, so callers can choose
// between refusing it and playing it anyway.
Station_Entry station_in(const String& dir) {
    Station_Entry s;
    s.dir = dir;
    s.shipped = false;
    const String path = dir + "/" + pack_file_name;
    struct stat st {};
    // lstat sees a link itself, so a dangling pack.xml link counts as there and goes to
    // read_pack_file, instead of passing for a station without a pack file.
    if (::lstat(path.c_str(), &st) == 0) {
        String problem;
        Pack_Info info;
        if (read_pack_file(path, info, problem)) {
            s.pack = info;
            s.has_pack = true;
        } else {
            s.problem = path + " " + problem;
        }
    }
    // Starts again from an empty Pack_Info, so nothing but the defaults is set when the file was
    // missing or broken.
    if (!s.has_pack) {
        s.pack = Pack_Info();
        s.pack.start_room = default_start_room;
        s.pack.start_door = default_start_door;
    }
    return s;
}

Station_Entry shipped_station() {
    Station_Entry s = station_in(Varno::File_Ops::shipped_rooms_dir());
    s.shipped = true;
    // Gives the shipped station its id even without a pack file, as find_station and list_stations
    // expect to know it by that.
    if (!s.has_pack) s.pack.id = shipped_station_id;
    return s;
}

// Tries the shipped id, then an installed station, then a folder. Success means that there are
// rooms to play, not that the pack file is good: that is in out.problem, which use_pack_option
// refuses and run_play_pack lets through.
bool find_station(const String& dir_or_id, Station_Entry& out, String& problem) {
    if (dir_or_id.empty()) {
        problem = "give a station's folder or id";
        return false;
    }
    if (dir_or_id == shipped_station_id) {
        // Looking up the shipped station also resets the station folder in File_Ops; the other
        // ways through leave that to choose_station.
        Varno::File_Ops::set_station_dir("", false);
        out = shipped_station();
        return true;
    }
    String dir;
    const String packs = Packs::packs_dir();
    // An installed station wins over a folder of the same name in the working directory. Writing
    // "./moon" picks the folder, as the slash rules out an id.
    if (dir_or_id.find('/') == String::npos && is_valid_pack_id(dir_or_id) && !packs.empty() &&
        Varno::File_Ops::directory_exists(packs + "/" + dir_or_id))
        dir = packs + "/" + dir_or_id;
    else if (Varno::File_Ops::directory_exists(dir_or_id))
        dir = dir_or_id;
    if (dir.empty()) {
        problem = "\"" + Varno::printable(dir_or_id) + "\" is neither a folder nor an installed station" +
                  (packs.empty() ? String() : " (in " + packs + ")");
        return false;
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // `out` is already filled when the room count refuses the station, so callers must not use it
    // after false.
    out = station_in(dir);
    if (station_room_count(out) == 0) {
        problem = dir + " holds no room files";
        return false;
    }
    return true;
}

// A folder that cannot be opened gives an empty list, which find_station reports as holding no
// room files. An error on the way ends the walk with the names found so far.
std::vector<String> station_room_names(const Station_Entry& station) {
    std::vector<String> names;
    std::error_code error;
    for (fs::directory_iterator it(station.dir, error), end; !error && it != end; it.increment(error))
        if (is_room_file(it->path())) names.push_back(it->path().stem().string());
    // Directory order is unspecified; sorting makes the list the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

int station_room_count(const Station_Entry& station) { return int(station_room_names(station).size()); }

// The shipped station comes first, then the installed ones by folder name. Broken ones stay in the
// list with `problem` set, so a screen can say what is wrong with them.
std::vector<Station_Entry> list_stations() {
    std::vector<Station_Entry> list{shipped_station()};
    const String packs = Packs::packs_dir();
    if (packs.empty()) return list;
    std::vector<String> ids;
    std::error_code error;
    for (fs::directory_iterator it(packs, error), end; !error && it != end; it.increment(error)) {
        const String name = it->path().filename().string();
        // Half-done imports and a replaced station's remains start with a dot.
        std::error_code type_error;
        // The error code version answers false for an entry that cannot be examined, where the
        // plain one would throw and lose the whole list.
        if (name.empty() || name[0] == '.' || !it->is_directory(type_error)) continue;
        ids.push_back(name);
    }
    std::sort(ids.begin(), ids.end());
    for (const String& id : ids) {
        Station_Entry s = station_in(packs + "/" + id);
        // An id that differs from the folder's name is a problem because find_station goes by the
        // folder and station_progress_path by the id: two folders claiming one id would share
        // their progress. A problem already found is kept by the first test, as such a station has
        // no pack.
        if (s.problem.empty() && !s.has_pack)
            s.problem = packs + "/" + id + "/" + pack_file_name + " is missing";
        else if (s.has_pack && s.pack.id != id)
            s.problem = packs + "/" + id + "/" + pack_file_name + " says its id is \"" + s.pack.id +
                        "\", not its folder's name";
        list.push_back(s);
    }
    return list;
}

const Station_Entry& current_station() { return current(); }

// Sets the folder rooms are read from, the folder of their translations and the current station in
// one go. The shipped station is given to File_Ops as an empty folder and not by its path.
void choose_station(const Station_Entry& station, bool writable) {
    Varno::File_Ops::set_station_dir(station.shipped ? String() : station.dir, writable);
    // Its rooms' texts in the player's language, when it brings catalogs.
    Varno::set_station_locale_dir(station.shipped ? String() : station.dir + "/locale");
    current() = station;
}

void choose_shipped_station() { choose_station(shipped_station(), false); }

// An empty result means there is nowhere to keep progress: no data folder, or a station without a
// readable pack file and so without an id. A pack with the id "moon" gets
// stations/moon/progress.txt under the data folder.
String station_progress_path(const Station_Entry& station) {
    const String data = Varno::File_Ops::user_data_dir();
    if (data.empty()) return String();
    if (station.shipped) return data + "/" + progress_file;
    if (!station.has_pack) return String();
    return data + "/stations/" + station.pack.id + "/" + progress_file;
}

// Judges by when each progress file was last changed, and gives nothing if no station has one.
// Stations with a problem are passed over, so the result can be opened without a further check.
std::optional<Station_Entry> last_played_station() {
    std::optional<Station_Entry> best;
    struct timespec newest {};
    for (const Station_Entry& s : list_stations()) {
        if (!s.problem.empty()) continue;
        const String path = station_progress_path(s);
        struct stat st {};
        if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Nanoseconds decide within the same second. On an exact tie the earlier station in the
        // list stays, which puts the shipped one first.
        const bool newer = !best || st.st_mtim.tv_sec > newest.tv_sec ||
                           (st.st_mtim.tv_sec == newest.tv_sec && st.st_mtim.tv_nsec > newest.tv_nsec);
        if (newer) {
            best = s;
            newest = st.st_mtim;
        }
    }
    return best;
}

// All checks on the target come before anything is written there, and a failed write takes back
// the files made so far. Returns false with `problem` set in each of these cases.
bool make_station(const String& dir, const String& id, const String& name, String& problem) {
    if (!is_valid_pack_id(id)) {
        problem = "\"" + Varno::printable(id) + "\" cannot be a station's id: 1 to 64 of a-z, 0-9 and '-'";
        return false;
    }
    // A station made among the player's stations goes through the packs
    // folder, which may no more be a link here than for an import.
    if (const String packs = Packs::packs_dir(); !packs.empty() && is_inside(dir, packs))
        if (!Packs::ready_packs_folder(packs, problem)) return false;
    std::error_code error;
    // Does not follow a link, so a link to an empty folder is seen as a link and refused, where
    // fs::status would report the folder.
    const fs::file_status status = fs::symlink_status(dir, error);
    if (status.type() == fs::file_type::symlink) {
        problem = dir + " is a symbolic link";
        return false;
    }
    if (status.type() != fs::file_type::not_found) {
        if (status.type() != fs::file_type::directory) {
            problem = dir + " exists and is not a folder";
            return false;
        }
        if (!fs::is_empty(dir, error) || error) {
            problem = dir + " is not empty: a new station needs a folder of its own";
            return false;
        }
    }
    // Noted before the folder is made, because afterwards there is no telling whether it was
    // there; the clean-up must leave a folder of the user's in place.
    const bool made_folder = status.type() == fs::file_type::not_found;
    if (!Varno::File_Ops::make_directories(dir)) {
        problem = dir + ": cannot make the folder: " + std::strerror(errno);
        return false;
    }
    // New rooms the editor makes start from the station's own template: the
    // shipped one, unless it cannot be read.
    const Varno::File_Read::Result shipped_template =
        Varno::File_Read::read(Varno::File_Ops::shipped_rooms_dir() + "/" + template_file,
                               Varno::File_Read::max_list_bytes, "a room file");
    std::vector<String> written;
    // All the texts are built before the first write, so making the room or the pack text cannot
    // fail halfway through the files.
    for (const auto& [file, text] :
         {std::pair<String, String>(pack_file_name, pack_text(id, name)),
          std::pair<String, String>(String(default_start_room) + room_ending, first_room()->file_text()),
          std::pair<String, String>(template_file, shipped_template.ok() ? shipped_template.text : String())}) {
        // Only a template that could not be read is expected to be empty here; the station is then
        // made without one.
        if (text.empty()) continue;
        errno = 0;
        if (!Varno::File_Ops::write_file_atomically(dir + "/" + file, text)) {
            // The message is put together before the removals, which may change errno.
            problem = dir + "/" + file + ": " + Varno::File_Ops::write_problem(dir + "/" + file, errno);
            // Half a station is none: what was written goes again.
            for (const String& w : written) fs::remove(w, error);
            // fs::remove deletes a folder only when it is empty, so a file someone else put there
            // meanwhile is kept along with it.
            if (made_folder) fs::remove(dir, error);
            return false;
        }
        written.push_back(dir + "/" + file);
    }
    return true;
}

// Tries "my-station", then "my-station-2" up to "my-station-1000", and gives an empty text when
// all are taken, which callers have to handle. The name is only free at the moment of asking;
// nothing reserves it.
String free_station_id() {
    const String packs = Packs::packs_dir();
    for (int n = 1; n <= max_free_id_tries; ++n) {
        const String id = n == 1 ? String(new_station_id) : String(new_station_id) + "-" + std::to_string(n);
        std::error_code error;
        // Looks at links themselves, so a dangling link counts as taken; make_station would refuse
        // it. Without a packs folder there is nothing to collide with.
        if (packs.empty() || fs::symlink_status(packs + "/" + id, error).type() == fs::file_type::not_found) return id;
    }
    return String();
}

Station_Scope::Station_Scope()
    : saved(current()),
      saved_dir(Varno::File_Ops::station_dir()),
      saved_writable(Varno::File_Ops::station_writable()) {}

// choose_station derives the folder from the station entry, but the folder in use before may have
// been set apart from it, so the saved one is put back afterwards. The order matters: the other
// way round, choose_station would overwrite it.
Station_Scope::~Station_Scope() {
    choose_station(saved, saved_writable);
    Varno::File_Ops::set_station_dir(saved_dir, saved_writable);
}

namespace {

// Set when a station is named for play, by use_pack_option or run_play_pack. Station_Scope does
// not restore it.
bool& named_on_command_line() {
    static bool named = false;
    return named;
}

}  // namespace

// Picks out --pack by hand before a mode parses its options, as the defaults of those depend on
// the station. With no --pack it returns true and leaves the station alone; with several the last
// one wins.
bool use_pack_option(int argc, char** argv, String& error, bool to_play) {
    String value;
    bool given = false;
    // Starts after the program's name and the mode, and stops one short of the end, so there is a
    // value to read after each match.
    for (int i = 2; i + 1 < argc; ++i)
        if (argv[i] && String(argv[i]) == "--pack" && argv[i + 1]) {
            value = argv[i + 1];
            given = true;
        }
    if (!given) return true;
    Station_Entry station;
    if (!find_station(value, station, error)) {
        error = "--pack: " + error;
        return false;
    }
    // find_station accepts a station with a broken pack file; here it is refused, so a tool does
    // not run quietly with the default start in place of the one the pack meant.
    if (!station.problem.empty()) {
        error = "--pack: " + station.problem;
        return false;
    }
    // Only a station opened for play becomes writable; for a tool such as --simulate it stays
    // read-only.
    choose_station(station, to_play);
    if (to_play) named_on_command_line() = true;
    return true;
}

namespace {

String quoted(const String& s) { return "'" + Varno::printable(s) + "'"; }

}  // namespace

// The station is chosen before the game starts, so the title and the first room already belong to
// it. Exit code 2 covers a bad command line and a station that cannot be found.
int run_play_pack(int argc, char** argv) {
    String parse_error;
    const auto parsed = Varno::parse_mode_options(game_mode_options("--pack"), argc, argv, parse_error);
    if (!parsed || parsed->positionals.size() != 1) {
        // `parsed` being set here means that the options were good and only the number of
        // arguments was wrong, so parse_error has nothing to say.
        std::cerr << "pelmora --pack: " << (parsed ? String("give one station's folder or id") : parse_error)
                  << "\nusage: pelmora --pack DIR|ID\n";
        return 2;
    }
    Station_Entry station;
    String problem;
    if (!find_station(parsed->positionals[0], station, problem)) {
        std::cerr << "pelmora --pack: " << problem << "\n";
        return 2;
    }
    // A station whose pack.xml is broken still opens: the title names the
    // file and what is wrong with it, and plays its rooms from room_start.
    choose_station(station, true);
    named_on_command_line() = true;
    Varno::get_Engine().screenshot_folder = Varno::File_Ops::screenshots_dir();
    // Any value but 0 is a failed start and becomes the exit code; the game loop is not entered
    // then.
    if (const int failed = Varno::start_game()) return failed;
    return Varno::run_started_game();
}

bool station_named_on_command_line() { return named_on_command_line(); }

// Both the id and the shown name come from the folder's name: "Moon Base" gets the id "moon-base"
// and keeps its name as typed. Exit code 2 is for the command line, 1 for a station that could not
// be made.
int run_new_pack(int argc, char** argv) {
    String parse_error;
    const auto parsed = Varno::parse_mode_options(game_mode_options("--new-pack"), argc, argv, parse_error);
    if (!parsed || parsed->positionals.size() != 1) {
        std::cerr << "pelmora --new-pack: " << (parsed ? String("give the folder to make") : parse_error)
                  << "\nusage: pelmora --new-pack DIR\n";
        return 2;
    }
    const String dir = parsed->positionals[0];
    const String name = folder_name(dir);
    const String id = id_from(name);
    String problem;
    if (!make_station(dir, id, name.empty() ? String("My station") : name, problem)) {
        std::cerr << "pelmora --new-pack: " << problem << "\nNothing was made.\n";
        return 1;
    }
    std::cout << "Made the station " << quoted(id) << " in " << dir << "; play it with: pelmora --pack " << dir << "\n";
    return 0;
}
