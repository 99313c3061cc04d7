// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a room from its XML file (or text) and writing it back. The one
// reader parses the whole document and keeps it; the writer builds the file
// again from the room, carrying over what the game did not understand.
#include "world/room_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/console.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/xml.h"
#include "entities/entity_kind.h"
#include "world/entity_factory.h"
#include "world/pack_file.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::String;
using Node = Varno::XML_Node;

// The parsed file, and what each child of its <entities> became.
struct Room_Source {
    Varno::XML_Tree document;
    enum class Role : std::uint8_t { kept, entity, dropped };
    std::vector<Varno::XML_Node> entity_children;
    std::vector<Role> roles;
};

namespace {

const char* const template_file = "template.xml";
// The built-in room when even the template cannot be read: walls with a
// block floor, the size of one view.
constexpr int builtin_width = 21;
constexpr int builtin_height = 12;

void warn(const String& line) { Varno::write_to_console(line); }

String text_of(const Node& parent, const char* child) { return parent.child_text(child); }

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Warnings about a file's entries: the first few each, then how many more,
// so a file of a hundred thousand odd entries does not flood the console.
class Entry_Warnings {
public:
    Entry_Warnings(const String& source_, bool say_) : source(source_), say(say_) {}
    ~Entry_Warnings() {
        if (more > 0) warn("Room file " + source + ": " + std::to_string(more) + " more warnings like these not shown");
    }
    Entry_Warnings(const Entry_Warnings&) = delete;
    Entry_Warnings& operator=(const Entry_Warnings&) = delete;
    void operator()(const String& line) {
        if (!say) return;
        if (shown < max_shown) {
            warn(line);
            ++shown;
        } else {
            ++more;
        }
    }

private:
    static constexpr int max_shown = 20;
    String source;
    bool say;
    int shown = 0;
    long more = 0;
};

// What a reader may hand over that a file cannot hold goes, with a warning.
String lawful(const String& text, const String& source, int entry_number, Entry_Warnings& say) {
    bool dropped = false;
    String out = Varno::xml_lawful_text(text, &dropped);
    if (dropped)
        say("Room file " + source + ": entity " + std::to_string(entry_number) +
            ": characters XML does not allow (control characters, broken UTF-8) left out of \"" + out + "\"");
    return out;
}

// The leading decimal number of a text, as strtol reads a whole one: blanks,
// an optional sign, digits; 0 when there is none, clamped to int.
int whole_number(const String& text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The leading number of a position's text ("3", "2.5", " -1.25"); 0 when
// there is none, and beyond any room when it is too large for a float.
float position_number(const String& text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    float value = 0;
    const char* first = text.data() + i;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) return HUGE_VALF;
    if (ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

void layout(Node parent, const char* white) { parent.append_text(white); }

// <name>text</name> at `indent`, the text made lawful for any XML reader.
void text_element(Node parent, const char* indent, const char* name, const String& text) {
    layout(parent, indent);
    parent.append_element(name).append_text(Varno::xml_lawful_text(text).c_str());
    layout(parent, "\n");
}

// Builds `out`'s children after `source`'s: each element named in `known`
// is written by `emit` at its first place (later copies of it go), one the
// source lacks in the order of `known`; every other node of the source is
// copied as it is, at `indent`.
template <class Emit>
void rebuild(Node out, Node source, const std::vector<const char*>& known, const char* indent,
             const char* closing_indent, Emit emit) {
    std::vector<bool> present(known.size()), done(known.size());
    const auto index_of = [&](const Node& n) -> int {
        for (std::size_t k = 0; k < known.size(); ++k)
            if (n.is_element(known[k])) return static_cast<int>(k);
        return -1;
    };
    for (Node c = source.first_child(); c; c = c.next_sibling())
        if (const int k = index_of(c); k >= 0) present[k] = true;
    layout(out, "\n");
    for (Node c = source.first_child(); c; c = c.next_sibling()) {
        const int k = index_of(c);
        if (k < 0) {
            layout(out, indent);
            out.append_copy(c);
            layout(out, "\n");
            continue;
        }
        if (done[k]) continue;
        for (int j = 0; j < k; ++j)
            if (!present[j] && !done[j]) done[j] = true, emit(out, j, Node());
        done[k] = true;
        emit(out, k, c);
    }
    for (std::size_t j = 0; j < known.size(); ++j)
        if (!done[j]) emit(out, static_cast<int>(j), Node());
    layout(out, closing_indent);
}

// One flag as the file had it (its unknown children kept), with the value now.
void write_flag(Node flags, Node source, const String& key, const String& value) {
    layout(flags, "                ");
    Node flag = flags.append_element("flag");
    rebuild(flag, source, {"key", "value"}, "                    ", "                ", [&](Node out, int k, Node) {
        text_element(out, "                    ", k == 0 ? "key" : "value", k == 0 ? key : value);
    });
    layout(flags, "\n");
}

void write_entity(Node list, const Entity_Base& e, Node source) {
    layout(list, "        ");
    Node entity = list.append_element("entity");
    const Property_Map& properties = e.get_properties();
    rebuild(entity, source, {"name", "x", "y", "flags"}, "            ", "        ", [&](Node out, int k, Node from) {
        if (k == 0) return text_element(out, "            ", "name", e.get_type_name());
        if (k == 1) return text_element(out, "            ", "x", position_text(e.get_start_position().x));
        if (k == 2) return text_element(out, "            ", "y", position_text(e.get_start_position().y));
        layout(out, "            ");
        Node flags = out.append_element("flags");
        layout(flags, "\n");
        std::vector<bool> written(properties.size());
        // The file's flags in its order, where the entity still has them.
        for (Node c = from.first_child(); c; c = c.next_sibling()) {
            if (c.is_element("flag")) {
                const auto it = properties.find(Varno::xml_lawful_text(text_of(c, "key")));
                const std::size_t i = static_cast<std::size_t>(it - properties.begin());
                if (it == properties.end() || written[i]) continue;
                written[i] = true;
                write_flag(flags, c, it->first, it->second);
            } else {
                layout(flags, "                ");
                flags.append_copy(c);
                layout(flags, "\n");
            }
        }
        std::size_t i = 0;
        for (const auto& [key, value] : properties)
            if (!written[i++]) write_flag(flags, Node(), key, value);
        layout(flags, "            ");
        layout(out, "\n");
    });
    layout(list, "\n");
}

// Whether the room file at `path` is one of the game's own station: its
// folder has no pack.xml (the shipped rooms, a player's copies of them, a
// designer's folder from before stations) or one with the shipped id.
bool of_the_shipped_station(const String& path) {
    const std::size_t slash = path.rfind('/');
    const String pack = (slash == String::npos ? String(".") : path.substr(0, slash)) + "/" + pack_file_name;
    struct stat st {};
    if (::lstat(pack.c_str(), &st) != 0) return true;
    Pack_Info info;
    String problem;
    return read_pack_file(pack, info, problem) && info.id == shipped_station_id;
}

// A player's edited copy of a shipped room, saved before rooms carried
// their own facts, still relied on its file name for them: without these its
// last room would no longer end the game. Files with a <properties> element
// say everything themselves, and so does every room of a station of
// someone's own: its names mean nothing to the game.
void add_facts_of_older_files(std::map<String, String>& properties, const String& file_name) {
    struct Fact {
        const char* file_name;
        const char* key;
        const char* value;
    };
    static constexpr Fact facts[] = {
        {"room_end.xml", "ends_game", "1"},
        {"room_00.xml", "chords", "1"},
        {"room_end_0.xml", "music", "music"},
    };
    for (const Fact& f : facts)
        if (file_name == f.file_name) properties.emplace(f.key, f.value);
}

}  // namespace

String position_text(float v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return ec == std::errc() ? String(buffer, end) : String("0");
}

bool read_room_file(const String& text, const String& source, Room_File_Data& out, String& problem, bool say) {
    auto kept = std::make_shared<Room_Source>();
    if (!kept->document.parse(text, problem)) return false;
    const Node root = kept->document.root();
    if (!root) {
        problem = "no root element";
        return false;
    }

    Room_File_Data data;
    bool has_cells = false;
    int entry_number = 0;
    Entry_Warnings warn_entry(source, say);
    for (Node e = root.first_child(); e; e = e.next_sibling()) {
        if (!e.is_element()) continue;
        const String element = e.name();
        if (element == "name") {
            data.has_name = true;
        } else if (element == "properties") {
            data.has_properties = true;
            for (Node p = e.first_child(); p; p = p.next_sibling()) {
                if (!p.is_element("property")) continue;
                const String key = Varno::xml_lawful_text(text_of(p, "key"));
                const String value = Varno::xml_lawful_text(text_of(p, "value"));
                if (!key.empty() && !value.empty()) data.properties[key] = value;
            }
        } else if (element == "cells") {
            has_cells = true;
            data.width = whole_number(text_of(e, "width"));
            data.height = whole_number(text_of(e, "height"));
            if (data.width <= 0 || data.height <= 0 || data.width > Room::max_side || data.height > Room::max_side ||
                static_cast<long>(data.width) * data.height > Room::max_cells) {
                problem = "grid size " + std::to_string(data.width) + " x " + std::to_string(data.height) +
                          " refused (at most " + std::to_string(Room::max_side) + " a side and " +
                          std::to_string(Room::max_cells) + " cells)";
                return false;
            }
            // A second grid's codes follow the first's (its size is the one kept).
            data.codes.reserve(static_cast<std::size_t>(data.width) * data.height);
            for (const char* c = e.child_text("data"); *c; ++c) {
                if (is_blank(*c)) continue;
                // Codes beyond any legal grid are dropped here rather than stored.
                if (static_cast<long>(data.codes.size()) >= Room::max_cells) break;
                data.codes += *c;
            }
        } else if (element == "entities") {
            for (Node entry = e.first_child(); entry; entry = entry.next_sibling()) {
                const int child = static_cast<int>(kept->entity_children.size());
                kept->entity_children.push_back(entry);
                kept->roles.push_back(Room_Source::Role::kept);
                if (!entry.is_element()) continue;
                ++entry_number;
                if (static_cast<long>(data.entries.size()) >= max_room_entities) {
                    kept->roles.back() = Room_Source::Role::dropped;
                    ++data.entries_left_out;
                    continue;
                }
                Room_File_Entry read;
                read.child = child;
                read.number = entry_number;
                read.kind = lawful(text_of(entry, "name"), source, entry_number, warn_entry);
                read.at = Point2f(position_number(text_of(entry, "x")), position_number(text_of(entry, "y")));
                if (!(std::fabs(read.at.x) <= Room::max_side && std::fabs(read.at.y) <= Room::max_side)) {
                    warn_entry("Room file " + source + ": entity " + std::to_string(entry_number) + " at " +
                               text_of(entry, "x") + ", " + text_of(entry, "y") + " lies outside any room (at most " +
                               std::to_string(Room::max_side) + " cells a side); kept in the file, not placed");
                    continue;
                }
                for (Node flag = entry.child("flags").first_child(); flag; flag = flag.next_sibling()) {
                    if (!flag.is_element()) continue;
                    read.flags.emplace_back(lawful(text_of(flag, "key"), source, entry_number, warn_entry),
                                            lawful(text_of(flag, "value"), source, entry_number, warn_entry));
                }
                data.entries.push_back(std::move(read));
            }
        }
    }
    if (!has_cells) {
        problem = "no cell grid";
        return false;
    }
    if (data.entries_left_out > 0 && say)
        warn("Room file " + source + ": more than " + std::to_string(max_room_entities) +
             " entities, the most a room may hold; the first " + std::to_string(max_room_entities) +
             " are read, the other " + std::to_string(data.entries_left_out) +
             " left out, and saving over the file asks first");
    data.source = std::move(kept);
    out = std::move(data);
    return true;
}

bool read_room_file_at(const String& path, Room_File_Data& out, String& problem, bool say) {
    const Varno::File_Read::Result file = Varno::File_Read::read(path, Varno::File_Read::max_room_bytes, "a room file");
    if (!file.ok()) {
        problem = file.problem;
        return false;
    }
    return read_room_file(file.text, path, out, problem, say);
}

String Room::read_path() const { return Varno::File_Ops::room_read_path(file_name); }

String Room::save_path() const {
    const String dir = Varno::File_Ops::rooms_write_dir();
    return dir.empty() ? String() : dir + "/" + file_name;
}

bool Room::file_changed_on_disk() const { return Varno::File_Ops::file_stamp(save_path()) != disk_stamp; }

void Room::load(const String* text) {
    prototypes();
    // Taken before reading: a write in between is then seen as a change.
    disk_stamp = Varno::File_Ops::file_stamp(save_path());
    bool loaded = false;
    if (!is_safe_room_name(file_name)) {
        warn("Room file name \"" + file_name + "\" refused: it would leave the rooms folder; using the template");
    } else if (text) {
        loaded = read_document(*text, true, read_path());
        from_broken_file = !loaded;
    } else {
        // What a killed save left beside the file goes before anything else.
        Varno::File_Ops::remove_stale_temporaries(save_path());
        const String path = read_path();
        const Varno::File_Read::Result file =
            Varno::File_Read::read(path, Varno::File_Read::max_room_bytes, "a room file");
        if (file.ok()) {
            loaded = read_document(file.text, true, path);
            from_broken_file = !loaded;
        } else if (file.status != Varno::File_Read::Status::missing || Varno::File_Ops::is_symbolic_link(path)) {
            warn("Room file " + path + " " + file.problem + "; using the template");
            from_broken_file = true;
        }
    }
    if (loaded) return;

    // The template stands in; what the broken file held is not the template's to keep.
    const String template_path = Varno::File_Ops::room_read_path(template_file);
    const Varno::File_Read::Result file =
        Varno::File_Read::read(template_path, Varno::File_Read::max_room_bytes, "a room file");
    if (file.ok() && read_document(file.text, true, template_path)) {
        source.reset();
        for (const auto& e : entities) e->set_file_entry(-1);
        return;
    }
    warn("Room template " + template_path + (file.ok() ? String(" unreadable") : " " + file.problem) +
         "; using a built-in room");
    load_builtin();
}

bool Room::read_document(const String& source_text, bool, const String& source_name) {
    Room_File_Data data;
    String problem;
    if (!read_room_file(source_text, source_name, data, problem)) {
        warn("Room file " + source_name + ": " + problem + "; using the template");
        return false;
    }

    Entity_List new_entities;
    new_entities.reserve(data.entries.size());
    Entry_Warnings warn_entry(source_name, true);
    for (const Room_File_Entry& entry : data.entries) {
        const std::shared_ptr<Entity_Base> entity = create_entity(entry.kind, entry.at);
        if (!entity) {
            warn_entry("Room file " + source_name + ": entity " + std::to_string(entry.number) + " of unknown kind \"" +
                       entry.kind + "\" kept in the file, not placed");
            continue;
        }
        for (const auto& [key, value] : entry.flags) {
            entity->apply_property(key, value);
            // Read as always; named when it makes no sense to the kind.
            String why;
            if (const Property_Rule* rule = find_property_rule(entry.kind, key);
                rule && !check_property(*rule, value, why))
                warn_entry("Room file " + source_name + ": entity " + std::to_string(entry.number) + " (" + entry.kind +
                           ") " + key + ": " + why);
        }
        entity->end_file_properties();
        entity->set_file_entry(entry.child);
        data.source->roles[static_cast<std::size_t>(entry.child)] = Room_Source::Role::entity;
        new_entities.push_back(entity);
    }

    std::vector<const Cell_Kind*> new_cells;
    new_cells.reserve(data.codes.size());
    for (const char c : data.codes) new_cells.push_back(cell_kinds().kind_for_code(c));
    const std::size_t wanted = static_cast<std::size_t>(data.width) * data.height;
    if (new_cells.size() != wanted) {
        warn("Room file " + source_name + ": " + std::to_string(new_cells.size()) + " cell codes for a grid of " +
             std::to_string(wanted) + (new_cells.size() < wanted ? "; the rest are walls" : "; the extra are ignored"));
        new_cells.resize(wanted, cell_kinds().wall());
    }

    width = data.width;
    height = data.height;
    name = data.has_name && file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : String();
    room_properties = std::move(data.properties);
    if (!data.has_properties && of_the_shipped_station(source_name))
        add_facts_of_older_files(room_properties, file_name);
    cells = std::move(new_cells);
    entities.insert(entities.end(), new_entities.begin(), new_entities.end());
    source = std::move(data.source);
    entities_left_out = data.entries_left_out;
    return true;
}
void Room::load_builtin() {
    width = builtin_width;
    height = builtin_height;
    name = file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : String();
    cells.assign(static_cast<std::size_t>(width) * height, cell_kinds().wall());
    for (int x = 0; x < width; ++x) cells[static_cast<std::size_t>(x) + (height - 1) * width] = cell_kinds().block();
}

bool Room::save(bool drop_left_out) {
    if (!is_safe_room_name(file_name)) {
        warn("Room file name \"" + file_name + "\" refused: it would leave the rooms folder; not saved");
        return false;
    }
    if (file_name == template_file) {
        warn("The template room stands in for every new room and is never saved over; not saved");
        errno = EPERM;
        return false;
    }
    if (entities_left_out > 0 && !drop_left_out) {
        warn("The room file " + file_name + " held " + std::to_string(entities_left_out) + " entities more than the " +
             std::to_string(max_room_entities) + " a room may hold; saving would lose them: not saved");
        errno = EFBIG;
        return false;
    }
    const String path = save_path();
    if (path.empty()) {
        warn(
            "No folder to save the room in: no rooms/ in the working folder and no user data folder (XDG_DATA_HOME or "
            "HOME); not saved");
        return false;
    }
    const String dir = Varno::File_Ops::rooms_write_dir();
    if (!Varno::File_Ops::make_directories(dir)) {
        warn("Could not make the folder " + dir + ": " + std::strerror(errno) + "; not saved");
        return false;
    }
    if (Varno::File_Ops::is_read_only_file(path)) {
        warn("The room file " + path + " is read-only; the game does not replace it: not saved");
        errno = EACCES;
        return false;
    }
    if (Varno::File_Ops::is_symbolic_link(path)) {
        warn("The room file " + path +
             " is a symbolic link; the game neither writes through a link nor replaces it: not saved");
        errno = ELOOP;
        return false;
    }
    // The template stood in for a file that was there but broken: keep a
    // whole copy of that file before the first save replaces it. Only a
    // regular file has bytes to keep; a FIFO or a device is simply replaced.
    if (from_broken_file && !broken_backup_made && Varno::File_Ops::file_exists(path)) {
        const String backup = path + ".broken";
        String problem;
        if (!Varno::File_Ops::keep_backup(path, backup, Varno::File_Read::max_room_bytes, problem)) {
            warn("Could not keep a whole copy of the broken room file " + path + " as " + backup + " (" + problem +
                 "); not saved, the broken file is unchanged");
            errno = EIO;
            return false;
        }
        warn("The broken room file " + path + " was kept as " + backup);
        broken_backup_made = true;
    }

    const String text = file_text();
    if (!Varno::File_Ops::write_file_atomically(path, text)) {
        warn("Could not write the room file " + path + ": " + Varno::File_Ops::write_problem(path, errno));
        return false;
    }
    entities_left_out = 0;
    disk_stamp = Varno::File_Ops::file_stamp(path);
    return true;
}

// The writer itself: the file as save() writes it.
String Room::file_text() const {
    String text;
    {
        Varno::XML_Tree tree;
        Node out = tree.document();
        const Node kept_root = source ? source->document.root() : Node();
        // What the file had around its root (a declaration, comments) stays.
        bool after_root = false;
        if (source)
            for (Node n = source->document.document().first_child(); n; n = n.next_sibling()) {
                if (n == kept_root) {
                    after_root = true;
                    continue;
                }
                if (after_root) continue;
                out.append_copy(n);
                layout(out, "\n");
            }
        Node room = out.append_element("room");
        room.copy_attributes_from(kept_root);
        rebuild(room, kept_root, {"name", "properties", "cells", "entities"}, "    ", "",
                [&](Node parent, int k, Node from) {
                    if (k == 0) return text_element(parent, "    ", "name", name);
                    if (k == 1) {
                        bool others = false;
                        for (Node c = from.first_child(); c; c = c.next_sibling())
                            others = others || !c.is_element("property");
                        if (room_properties.empty() && !others) return;
                        layout(parent, "    ");
                        Node list = parent.append_element("properties");
                        layout(list, "\n");
                        for (const auto& [key, value] : room_properties) {
                            layout(list, "        ");
                            Node p = list.append_element("property");
                            p.append_element("key").append_text(Varno::xml_lawful_text(key).c_str());
                            p.append_element("value").append_text(Varno::xml_lawful_text(value).c_str());
                            layout(list, "\n");
                        }
                        // Comments and what else the list held follow the properties.
                        for (Node c = from.first_child(); c; c = c.next_sibling()) {
                            if (c.is_element("property")) continue;
                            layout(list, "        ");
                            list.append_copy(c);
                            layout(list, "\n");
                        }
                        layout(list, "    ");
                        layout(parent, "\n");
                        return;
                    }
                    if (k == 2) {
                        Node grid = parent.append_element("cells");
                        rebuild(grid, from, {"width", "height", "data"}, "        ", "    ",
                                [&](Node cells_out, int j, Node) {
                                    if (j == 0)
                                        return text_element(cells_out, "        ", "width", std::to_string(width));
                                    if (j == 1)
                                        return text_element(cells_out, "        ", "height", std::to_string(height));
                                    String codes = "\n";
                                    codes.reserve(static_cast<std::size_t>(width + 9) * height + 10);
                                    for (int y = 0; y < height; ++y) {
                                        codes += "        ";
                                        for (int x = 0; x < width; ++x) codes += get_cell(x, y)->code;
                                        codes += "\n";
                                    }
                                    codes += "        ";
                                    cells_out.append_element("data").append_text(codes.c_str());
                                    layout(cells_out, "\n");
                                });
                        layout(parent, "\n");
                        return;
                    }
                    layout(parent, "    ");
                    write_entity_list(parent.append_element("entities"));
                    layout(parent, "\n");
                });
        layout(out, "\n");
        if (source)
            for (Node n = kept_root ? kept_root.next_sibling() : Node(); n; n = n.next_sibling()) {
                out.append_copy(n);
                layout(out, "\n");
            }
        text = tree.write();
    }
    return text;
}

void Room::write_entity_list(Node list) const {
    layout(list, "\n");
    const std::size_t children = source ? source->entity_children.size() : 0;
    // What the game kept of the file without placing it follows the entity
    // it followed there; what came before every placed entity comes first.
    std::vector<bool> written(children);
    const auto write_kept_after = [&](std::size_t from) {
        for (std::size_t i = from; i < children && source->roles[i] != Room_Source::Role::entity; ++i) {
            if (written[i] || source->roles[i] == Room_Source::Role::dropped) continue;
            written[i] = true;
            layout(list, "        ");
            list.append_copy(source->entity_children[i]);
            layout(list, "\n");
        }
    };
    write_kept_after(0);
    std::vector<bool> followed(children);
    for (const auto& e : entities) {
        if (!e || e->is_transient()) continue;
        const int entry = e->get_file_entry();
        const bool from_file = source && entry >= 0 && static_cast<std::size_t>(entry) < children;
        write_entity(list, *e, from_file ? source->entity_children[static_cast<std::size_t>(entry)] : Node());
        if (from_file && !followed[static_cast<std::size_t>(entry)]) {
            followed[static_cast<std::size_t>(entry)] = true;
            write_kept_after(static_cast<std::size_t>(entry) + 1);
        }
    }
    // What followed an entity since taken out goes last.
    for (std::size_t i = 0; i < children; ++i) {
        if (written[i] || source->roles[i] != Room_Source::Role::kept) continue;
        layout(list, "        ");
        list.append_copy(source->entity_children[i]);
        layout(list, "\n");
    }
    layout(list, "    ");
}
