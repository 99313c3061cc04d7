// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/pack_file.h"

#include "engine/core/file_read.h"
#include "engine/core/xml.h"
#include "world/room.h"

using Varno::String;

bool is_valid_pack_id(const String& id) {
    // The length is counted in bytes and the characters are tested by plain ranges, so no locale
    // plays a part: "deck-7" passes, while "Deck", "deck_7" and any accented letter fail.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

namespace {

String trimmed(const String& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == String::npos) return "";
    // A first kept character was found, so the search from the end finds one too: for "  ab "
    // first is 2 and last is 3, which keeps 2 characters.
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool read_pack_text(const String& text, Pack_Info& out, String& problem) {
    // Cleared first, so no field of an earlier read survives; after a later failure it may still
    // hold some of this file's fields.
    out = Pack_Info();
    Varno::XML_Document doc = Varno::XML_Document::from_text(text);
    if (!doc.parsed()) {
        problem = "is not XML: " + doc.error_message() + " (line " + std::to_string(doc.error_line()) + ")";
        return false;
    }
    const Varno::XML_Element_c root = doc.root();
    if (root.name() != "pack") {
        problem = "is not a <pack> (its root is <" + root.name() + ">)";
        return false;
    }
    // Trimming comes before the tests below, so a field of nothing but blanks counts as missing.
    const auto field = [&](const char* name) { return trimmed(Varno::xml_lawful_text(root.child(name).to_string())); };
    out.id = field("id");
    out.name = field("name");
    out.author = field("author");
    out.version = field("version");
    out.licence = field("licence");
    out.description = field("description");
    out.start_room = field("start_room");
    out.start_door = field("start_door");
    // The order here decides which gap is reported: with both name and id missing, the problem
    // names the name. The licence and description are left out because they may be empty.
    for (const auto& [value, name] :
         {std::pair{&out.name, "name"}, std::pair{&out.author, "author"}, std::pair{&out.version, "version"},
          std::pair{&out.start_room, "start_room"}, std::pair{&out.start_door, "start_door"}, std::pair{&out.id, "id"}})
        if (value->empty()) {
            problem = String("has no <") + name + ">";
            return false;
        }
    if (!is_valid_pack_id(out.id)) {
        problem = "has the id \"" + out.id + "\": an id is 1 to 64 of a-z, 0-9 and '-'";
        return false;
    }
    // "pack" with the room ending added would be pack.xml itself, which is never a room.
    if (!is_safe_room_name(out.start_room) || out.start_room == "template" || out.start_room == "pack") {
        problem = "has the start room \"" + out.start_room + "\", which cannot name a room file";
        return false;
    }
    return true;
}

bool read_pack_file(const String& path, Pack_Info& out, String& problem) {
    const Varno::File_Read::Result file = Varno::File_Read::read(path, Varno::File_Read::max_list_bytes, "a pack file");
    if (!file.ok()) {
        problem = file.problem.empty() ? "cannot be read" : file.problem;
        return false;
    }
    // A copy, since the result is const and skipping the byte order mark changes the text.
    String text = file.text;
    Varno::File_Read::skip_byte_order_mark(text);
    return read_pack_text(text, out, problem);
}
