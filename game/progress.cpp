/*
 * Turns progress into lines of text and back, and keeps that text in the user's data folder. A
 * load has to pass three steps in order: the file is read, its text parses, and the room it names
 * still has a file. Failing one of them moves the file aside and gives the status broken, while a
 * missing file or folder gives none. Saving formats the whole struct at once, and without a data
 * folder it returns false with no warning.
 */
#include "game/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/warnings.h"
#include "engine/file_ops.h"
#include "engine/file_read.h"
#include "world/room.h"

using Varno::String;

namespace {

constexpr const char* progress_file = "progress.txt";
constexpr std::size_t max_progress_bytes = 1 << 20;
constexpr int max_deaths = 1 << 30;
constexpr float max_seconds = 1e9f;

void warn(const String& message) { Varno::warn(message); }

// Takes digits only, so a sign or a space fails. The limit of nine digits keeps the value at
// 999999999 or less, which fits an int, so stoi cannot throw.
bool parse_count(const String& word, int& out) {
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != String::npos) return false;
    out = std::stoi(word);
    return out <= max_deaths;
}

// The eof test demands that the number fills the word: "12.5" passes and "12x" fails. `out` is set
// only on success.
bool parse_seconds(const String& word, float& out) {
    std::istringstream in(word);
    float v = 0;
    if (!(in >> v) || !in.eof() || !std::isfinite(v) || v < 0 || v > max_seconds) return false;
    out = v;
    return true;
}

}  // namespace

String progress_path() {
    const String dir = Varno::File_Ops::user_data_dir();
    return dir.empty() ? String() : dir + "/" + progress_file;
}

bool parse_progress(const String& text, Progress& out, String& error) {
    Progress p;
    // The struct's defaults are cleared so that text without a room or door line is noticed at the
    // end instead of passing as room_start.
    p.room.clear();
    p.door.clear();
    std::istringstream in(text);
    String line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream words(line);
        String key, value, extra;
        if (!(words >> key)) continue;
        words >> value >> extra;
        // A line needs exactly one value, so "deaths" alone and "door a b" both fail.
        bool ok = !value.empty() && extra.empty();
        if (ok && key == "room") {
            // The name becomes part of a file path in load_progress, so it is checked before it
            // gets there.
            ok = is_safe_room_name(value);
            p.room = value;
        } else if (ok && key == "door") {
            p.door = value;
        } else if (ok && key == "disk") {
            ok = is_safe_room_name(value);
            // A disk listed twice is kept once and is no error.
            if (ok && std::find(p.collected.begin(), p.collected.end(), value) == p.collected.end())
                p.collected.push_back(value);
        } else if (ok && key == "seconds") {
            ok = parse_seconds(value, p.seconds_played);
        } else if (ok && key == "deaths") {
            ok = parse_count(value, p.deaths);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
    }
    if (p.room.empty() || p.door.empty()) {
        error = "no room or door";
        return false;
    }
    // `out` is written only here, so the caller's progress is untouched when parsing fails.
    out = p;
    return true;
}

String format_progress(const Progress& p) {
    std::ostringstream out;
    out << "# Pelmora progress, written by the game.\n";
    out << "room " << p.room << '\n';
    out << "door " << p.door << '\n';
    for (const String& disk : p.collected) out << "disk " << disk << '\n';
    out << "seconds " << p.seconds_played << '\n';
    out << "deaths " << p.deaths << '\n';
    return out.str();
}

Loaded_Progress load_progress() {
    Loaded_Progress result;
    const String path = progress_path();
    if (path.empty()) return result;
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status looks at a link itself, so a link to nowhere counts as present and is dealt
    // with below.
    if (!fs::exists(fs::symlink_status(path, ec))) return result;
    String problem;
    // Opened without blocking: a FIFO here never holds the title.
    const Varno::File_Read::Result file = Varno::File_Read::read(path, max_progress_bytes, "a progress file");
    if (!file.ok()) problem = "it " + file.problem;
    if (problem.empty() && parse_progress(file.text, result.progress, problem)) {
        // A room that is no longer there would drop the player into the
        // template room: that is no game to go on with.
        if (Varno::File_Ops::file_exists(Varno::File_Ops::room_read_path(result.progress.room + ".xml"))) {
            result.status = Progress_Status::found;
            return result;
        }
        problem = "no room " + result.progress.room;
    }
    // Kept for a look, never lost; the title then offers a new game only.
    const String aside = path + ".broken";
    // An older .broken entry is cleared first so it cannot block the rename. The rename then sets
    // `ec` anew, and the warning reports that outcome alone.
    fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);
    warn("progress file " + path + " cannot be used (" + problem + "); " +
         (ec ? String("it stays where it is") : "kept as " + aside) + "; the title offers a new game");
    // Parsing may already have filled in a progress whose room is gone, so the result starts
    // afresh.
    result = Loaded_Progress();
    result.status = Progress_Status::broken;
    return result;
}

bool save_progress(const Progress& progress) {
    const String path = progress_path();
    if (path.empty()) return false;
    const bool ok = Varno::File_Ops::write_file_atomically(path, format_progress(progress));
    if (!ok) warn("cannot write " + path);
    return ok;
}

void clear_progress() {
    const String path = progress_path();
    if (!path.empty()) std::remove(path.c_str());
}
