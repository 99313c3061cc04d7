// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a room from its XML file (or text) and writing it back.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>

#include "engine/file_ops.h"
#include "engine/file_read.h"
#include "engine/console.h"
#include "engine/xml.h"
#include "world/entity_factory.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::String;

namespace {

const char* const template_file = "template.xml";
// The built-in room when even the template cannot be read: walls with a
// block floor, the size of one view.
constexpr int builtin_width = 21;
constexpr int builtin_height = 12;

void warn(const String& line) { Varno::write_to_console(line); }

String element_text(const Varno::XML_Element_c& parent, const char* child) {
    const Varno::XML_Element_c e = parent.child(child);
    return e.valid() ? e.to_string() : String();
}

// Missing or non-numeric text reads as 0.
int element_int(const Varno::XML_Element_c& parent, const char* child) {
    return read_whole_number(element_text(parent, child));
}

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Text as any XML reader takes it back: what XML may not hold is left out,
// and a return is a reference, since readers turn a raw one into a newline.
String escaped(const String& text) {
    String out;
    out.reserve(text.size());
    for (const char c : Varno::xml_lawful_text(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

// What a reader may hand over that a file cannot hold goes, with a warning.
String lawful(const String& text, const String& source, int entry_number) {
    bool dropped = false;
    String out = Varno::xml_lawful_text(text, &dropped);
    if (dropped)
        warn("Room file " + source + ": entity " + std::to_string(entry_number) +
             ": characters XML does not allow (control characters, broken UTF-8) left out of \"" + out + "\"");
    return out;
}

// A start position as the stream writes a float ("3", "2.5"), except that
// a number never takes an exponent: the reader reads a position's leading
// digits, and "1e+06" would come back as 1.
String position_text(float v) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << v;
    String text = out.str();
    if (text.find('e') == String::npos) return text;
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return ec == std::errc() ? String(buffer, end) : String("0");
}

}  // namespace

String Room::read_path() const { return Varno::File_Ops::room_read_path(file_name); }

String Room::save_path() const {
    const String dir = Varno::File_Ops::rooms_write_dir();
    return dir.empty() ? String() : dir + "/" + file_name;
}

void Room::load(const String* text) {
    prototypes();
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
        const Varno::File_Read::Result file = Varno::File_Read::read(path, Varno::File_Read::max_room_bytes, "a room file");
        if (file.ok()) {
            loaded = read_document(file.text, true, path);
            from_broken_file = !loaded;
        } else if (file.status != Varno::File_Read::Status::missing || Varno::File_Ops::is_symbolic_link(path)) {
            warn("Room file " + path + " " + file.problem + "; using the template");
            from_broken_file = true;
        }
    }
    if (loaded) return;

    const String template_path = Varno::File_Ops::room_read_path(template_file);
    const Varno::File_Read::Result file =
        Varno::File_Read::read(template_path, Varno::File_Read::max_room_bytes, "a room file");
    if (file.ok() && read_document(file.text, true, template_path)) return;
    warn("Room template " + template_path + (file.ok() ? String(" unreadable") : " " + file.problem) +
         "; using a built-in room");
    load_builtin();
}

bool Room::read_document(const String& source_text, bool from_memory, const String& source) {
    const Varno::XML_Document doc = from_memory ? Varno::XML_Document::from_text(source_text)
                                                : Varno::XML_Document(source_text);
    if (!doc.parsed()) {
        warn("Room file " + source + ": " + doc.error_message() + " at line " + std::to_string(doc.error_line()) +
             "; using the template");
        return false;
    }
    const Varno::XML_Element_c root = doc.root();
    if (!root.valid()) {
        warn("Room file " + source + ": no root element; using the template");
        return false;
    }

    int new_width = 0, new_height = 0;
    String new_name;
    std::map<String, String> new_properties;
    std::vector<const Cell_Kind*> new_cells;
    Entity_List new_entities;
    bool bad_size = false;
    int entry_number = 0;

    for (Varno::XML_Element_c e = root.first_child(); e.valid(); e = e.next_sibling()) {
        const String element = e.name();
        if (element == "name") {
            new_name = file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : String();
        } else if (element == "properties") {
            for (Varno::XML_Element_c p = e.first_child(); p.valid(); p = p.next_sibling()) {
                if (p.name() != "property") continue;
                const String key = Varno::xml_lawful_text(element_text(p, "key"));
                const String value = Varno::xml_lawful_text(element_text(p, "value"));
                if (key.empty() || value.empty()) continue;
                new_properties[key] = value;
            }
        } else if (element == "cells") {
            new_width = element_int(e, "width");
            new_height = element_int(e, "height");
            if (new_width <= 0 || new_height <= 0 || new_width > max_side || new_height > max_side ||
                static_cast<long>(new_width) * new_height > max_cells) {
                warn("Room file " + source + ": grid size " + std::to_string(new_width) + " x " +
                     std::to_string(new_height) + " refused (at most " + std::to_string(max_side) + " a side and " +
                     std::to_string(max_cells) + " cells); using the template");
                bad_size = true;
                break;
            }
            new_cells.reserve(static_cast<std::size_t>(new_width) * new_height);
            for (const char c : element_text(e, "data")) {
                if (is_blank(c)) continue;
                // Codes beyond any legal grid are dropped here rather than stored.
                if (static_cast<long>(new_cells.size()) >= max_cells) break;
                new_cells.push_back(cell_kinds().kind_for_code(c));
            }
        } else if (element == "entities") {
            for (Varno::XML_Element_c entry = e.first_child(); entry.valid(); entry = entry.next_sibling()) {
                ++entry_number;
                const String kind = lawful(element_text(entry, "name"), source, entry_number);
                const Point2f at(static_cast<float>(element_int(entry, "x")),
                                 static_cast<float>(element_int(entry, "y")));
                if (std::fabs(at.x) > max_side || std::fabs(at.y) > max_side) {
                    warn("Room file " + source + ": entity " + std::to_string(entry_number) + " at " +
                         position_text(at.x) + ", " + position_text(at.y) + " lies outside any room (at most " +
                         std::to_string(max_side) + " cells a side); skipped");
                    continue;
                }
                const std::shared_ptr<Entity_Base> entity = create_entity(kind, at);
                if (!entity) {
                    warn("Room file " + source + ": entity " + std::to_string(entry_number) + " of unknown kind \"" +
                         kind + "\" skipped");
                    continue;
                }
                const Varno::XML_Element_c flags = entry.child("flags");
                if (flags.valid()) {
                    for (Varno::XML_Element_c flag = flags.first_child(); flag.valid(); flag = flag.next_sibling())
                        entity->apply_property(lawful(element_text(flag, "key"), source, entry_number),
                                               lawful(element_text(flag, "value"), source, entry_number));
                }
                entity->end_file_properties();
                new_entities.push_back(entity);
            }
        }
    }
    if (!bad_size && new_width <= 0) {
        warn("Room file " + source + ": no cell grid; using the template");
        bad_size = true;
    }
    if (bad_size) return false;

    const std::size_t wanted = static_cast<std::size_t>(new_width) * new_height;
    if (new_cells.size() != wanted) {
        warn("Room file " + source + ": " + std::to_string(new_cells.size()) + " cell codes for a grid of " +
             std::to_string(wanted) + (new_cells.size() < wanted ? "; the rest are walls" : "; the extra are ignored"));
        new_cells.resize(wanted, cell_kinds().wall());
    }

    width = new_width;
    height = new_height;
    name = new_name;
    room_properties = std::move(new_properties);
    cells = std::move(new_cells);
    entities.insert(entities.end(), new_entities.begin(), new_entities.end());
    return true;
}

void Room::load_builtin() {
    width = builtin_width;
    height = builtin_height;
    name = file_name.size() >= 4 ? file_name.substr(0, file_name.size() - 4) : String();
    cells.assign(static_cast<std::size_t>(width) * height, cell_kinds().wall());
    for (int x = 0; x < width; ++x) cells[static_cast<std::size_t>(x) + (height - 1) * width] = cell_kinds().block();
}

bool Room::save() {
    if (!is_safe_room_name(file_name)) {
        warn("Room file name \"" + file_name + "\" refused: it would leave the rooms folder; not saved");
        return false;
    }
    const String path = save_path();
    if (path.empty()) {
        warn("No folder to save the room in: no rooms/ in the working folder and no user data folder (XDG_DATA_HOME or HOME); not saved");
        return false;
    }
    const String dir = Varno::File_Ops::rooms_write_dir();
    if (!Varno::File_Ops::make_directories(dir)) {
        warn("Could not make the folder " + dir + ": " + std::strerror(errno) + "; not saved");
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

    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "<room>\n";
    out << "    <name>" << escaped(name) << "</name>\n";
    if (!room_properties.empty()) {
        out << "    <properties>\n";
        for (const auto& [key, value] : room_properties)
            out << "        <property><key>" << escaped(key) << "</key><value>" << escaped(value)
                << "</value></property>\n";
        out << "    </properties>\n";
    }
    out << "<cells>\n";
    out << "        <width>" << width << "</width>\n";
    out << "        <height>" << height << "</height>\n";
    out << "<data>\n";
    for (int y = 0; y < height; ++y) {
        out << "        ";
        for (int x = 0; x < width; ++x) out << get_cell(x, y)->code;
        out << "\n";
    }
    out << "        </data>\n";
    out << "    </cells>\n";
    out << "    <entities>\n";
    for (const auto& e : entities) {
        if (!e || e->is_transient()) continue;
        out << "        <entity>\n";
        out << "            <name>" << escaped(e->get_type_name()) << "</name>\n";
        out << "            <x>" << position_text(e->get_start_position().x) << "</x>\n";
        out << "            <y>" << position_text(e->get_start_position().y) << "</y>\n";
        out << "            <flags>\n";
        for (const auto& [key, value] : e->get_properties()) {
            out << "                <flag>\n";
            out << "                    <key>" << escaped(key) << "</key>\n";
            out << "                    <value>" << escaped(value) << "</value>\n";
            out << "                </flag>\n";
        }
        out << "            </flags>\n";
        out << "        </entity>\n";
    }
    out << "    </entities>\n";
    out << "</room>\n";

    if (!Varno::File_Ops::write_file_atomically(path, out.str())) {
        warn("Could not write the room file " + path + ": " + Varno::File_Ops::write_problem(path, errno));
        return false;
    }
    return true;
}
