// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/asset_lists.h"

#include <sstream>

#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/warnings.h"

namespace Varno {

// With no data folder, "a.ogg" becomes "./assets/a.ogg"; a path starting with '/' is returned
// unchanged.
String asset_path(const String& file) {
    if (!file.empty() && file[0] == '/') return file;
    const String data = File_Ops::data_dir();
    return (data.empty() ? String(".") : data) + "/assets/" + file;
}

std::vector<std::vector<String>> read_asset_list(const String& list_name) {
    std::vector<std::vector<String>> lines;
    const String data = File_Ops::data_dir();
    if (data.empty()) return lines;
    const String path = data + "/assets/" + list_name;
    File_Read::Result file = File_Read::read(path, File_Read::max_list_bytes, "a resource list");
    if (!file.ok()) {
        // A list that is simply absent is skipped silently, but a symbolic link that leads nowhere
        // also counts as missing and does warn.
        if (file.status != File_Read::Status::missing || File_Ops::is_symbolic_link(path))
            warn_once("resource list " + path + " " + file.problem + "; none of its entries are used");
        return lines;
    }
    // Left in place, the mark would become part of the first word.
    File_Read::skip_byte_order_mark(file.text);
    std::istringstream in(file.text);
    for (String line; std::getline(in, line);) {
        // "door fx/door.ogg # creaks" gives two words. The cut is made at any '#', and words split
        // at white space, so a path can hold neither.
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<String> w;
        for (String word; words >> word;) w.push_back(word);
        if (!w.empty()) lines.push_back(std::move(w));
    }
    return lines;
}

}  // namespace Varno
