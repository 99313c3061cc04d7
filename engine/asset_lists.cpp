/*
 * Turns asset names into paths under the data folder's assets/ and reads list files there into
 * rows of words, dropping # comments and lines left empty.
 */
#include "engine/asset_lists.h"

#include <fstream>
#include <sstream>

#include "engine/file_ops.h"

namespace Varno {

String asset_path(const String& file) {
    if (!file.empty() && file[0] == '/') return file;
    const String data = File_Ops::data_dir();
    // With no data folder this falls back to ./assets/, while read_asset_list gives up and returns
    // no lines.
    return (data.empty() ? String(".") : data) + "/assets/" + file;
}

std::vector<std::vector<String>> read_asset_list(const String& list_name) {
    std::vector<std::vector<String>> lines;
    const String data = File_Ops::data_dir();
    if (data.empty()) return lines;
    std::ifstream in(data + "/assets/" + list_name);
    for (String line; std::getline(in, line);) {
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<String> w;
        for (String word; words >> word;) w.push_back(word);
        if (!w.empty()) lines.push_back(std::move(w));
    }
    return lines;
}

}  // namespace Varno
