// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/progress.h"

#include "engine/core/i18n.h"
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/ui/notice.h"
#include "engine/core/warnings.h"
#include "game/stations.h"
#include "world/room.h"
#include "world/room_doors.h"

using Varno::printable;
using Varno::String;

namespace {

constexpr int max_deaths = 1 << 30;
constexpr float max_seconds = 1e9f;
// Names tried for a file kept aside before the game gives up keeping it.
constexpr int max_aside_names = 1000;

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

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value after a key: a bare word or a quoted text, then nothing but
// blanks and a comment. False for anything else.
bool read_value(const String& line, std::size_t at, String& out) {
    while (at < line.size() && is_space(line[at])) ++at;
    out.clear();
    if (at < line.size() && line[at] == '"') {
        for (++at;; ++at) {
            if (at >= line.size()) return false;  // no closing quote
            const char c = line[at];
            if (c == '"') break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++at >= line.size()) return false;
            switch (line[at]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                const int hi = at + 1 < line.size() ? hex_digit(line[at + 1]) : -1;
                const int lo = at + 2 < line.size() ? hex_digit(line[at + 2]) : -1;
                if (hi < 0 || lo < 0) return false;
                out += char(hi * 16 + lo);
                at += 2;
                break;
            }
            default: return false;
            }
        }
        ++at;
    } else {
        while (at < line.size() && !is_space(line[at]) && line[at] != '#') out += line[at++];
        if (out.empty()) return false;
    }
    while (at < line.size() && is_space(line[at])) ++at;
    return at == line.size() || line[at] == '#';
}

String float_text(float v) {
    char buffer[32];
    // The shortest text that reads back as the same number.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? String(buffer, end) : String("0");
}

// A name shown on the title: short, on one line.
String shown_name(const String& name) {
    String shown = printable(name);
    constexpr std::size_t longest = 20;
    if (shown.size() > longest) shown = shown.substr(0, longest - 3) + "...";
    return shown;
}

// Moves `path` to the first free numbered name beside it; never replaces
// anything (a file, a folder or a link of that name stays). Empty when it
// could not be moved, with errno telling why.
String move_aside(const String& path) {
    for (int n = 1; n <= max_aside_names; ++n) {
        const String aside = path + ".broken" + (n > 1 ? "-" + std::to_string(n) : String());
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return String();
        // A file system without the no-replace rename: a second name that
        // link() never puts over anything, then the first name goes.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return aside;
            const int error = errno;
            ::unlink(aside.c_str());
            errno = error;
            return String();
        }
        if (errno != EEXIST) return String();
    }
    errno = EEXIST;
    return String();
}

// Keys of unknown lines are read from the file on disk, whatever else it holds.
std::vector<String> unknown_lines_on_disk(const String& path) {
    const Varno::File_Read::Result file =
        Varno::File_Read::read(path, Varno::File_Read::max_list_bytes, "a progress file");
    if (!file.ok()) return {};
    Progress p;
    String error;
    return parse_progress(file.text, p, error) ? p.unknown_lines : std::vector<String>();
}

}  // namespace

String progress_path() { return station_progress_path(current_station()); }

bool parse_progress(const String& input, Progress& out, String& error) {
    String text = input;
    Varno::File_Read::skip_byte_order_mark(text);
    Progress p;
    p.room.clear();
    p.door.clear();
    bool has_room = false, has_door = false;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const String raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        String line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t at = 0;
        while (at < line.size() && is_space(line[at])) ++at;
        if (at == line.size() || line[at] == '#') continue;
        std::size_t key_end = at;
        while (key_end < line.size() && !is_space(line[key_end]) && line[key_end] != '#' && line[key_end] != '"')
            ++key_end;
        const String key = line.substr(at, key_end - at);
        const bool known = key == "room" || key == "door" || key == "disk" || key == "seen" || key == "seconds" ||
                           key == "deaths" || key == "game_speed_used" || key == "assist_used";
        if (!known) {
            // Another game's (or a later one's) line: kept, never judged.
            p.unknown_lines.push_back(raw);
            continue;
        }
        String value;
        bool ok = read_value(line, key_end, value);
        if (ok && key == "room") {
            ok = is_safe_room_name(value);
            p.room = value;
            has_room = true;
        } else if (ok && key == "door") {
            p.door = value;
            has_door = true;
        } else if (ok && key == "disk") {
            ok = is_safe_room_name(value);
            if (ok && std::find(p.collected.begin(), p.collected.end(), value) == p.collected.end())
                p.collected.push_back(value);
        } else if (ok && key == "seen") {
            ok = is_safe_room_name(value);
            if (ok && std::find(p.seen.begin(), p.seen.end(), value) == p.seen.end()) p.seen.push_back(value);
        } else if (ok && key == "seconds") {
            ok = parse_seconds(value, p.seconds_played);
        } else if (ok && key == "deaths") {
            ok = parse_count(value, p.deaths);
        } else if (ok && key == "game_speed_used") {
            int speed = 0;
            ok = parse_count(value, speed) && speed >= Assists::slowest_speed && speed <= Assists::normal_speed;
            if (ok) p.assists_used.slowest_speed = std::min(p.assists_used.slowest_speed, speed);
        } else if (ok && key == "assist_used") {
            if (value == "harmless")
                p.assists_used.harmless = true;
            else if (value == "flight_preview")
                p.assists_used.preview_all_jumps = true;
            else
                p.unknown_lines.push_back(raw);  // a later game's assist
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + printable(line);
            return false;
        }
    }
    if (!has_room || !has_door) {
        error = "no room or door";
        return false;
    }
    out = p;
    return true;
}

String progress_value(const String& value) {
    bool bare = !value.empty() && value[0] != '"';
    for (const unsigned char c : value)
        if (c <= 0x20 || c == 0x7f || c == '#' || c == '\\') bare = false;
    if (bare) return value;
    String out = "\"";
    for (const unsigned char c : value) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

String format_progress(const Progress& p) {
    String out = "# Pelmora progress, written by the game.\n";
    out += "room " + progress_value(p.room) + "\n";
    out += "door " + progress_value(p.door) + "\n";
    for (const String& disk : p.collected) out += "disk " + progress_value(disk) + "\n";
    for (const String& room : p.seen) out += "seen " + progress_value(room) + "\n";
    out += "seconds " + float_text(p.seconds_played) + "\n";
    out += "deaths " + std::to_string(p.deaths) + "\n";
    if (p.assists_used.slowest_speed < Assists::normal_speed)
        out += "game_speed_used " + std::to_string(p.assists_used.slowest_speed) + "\n";
    if (p.assists_used.harmless) out += "assist_used harmless\n";
    if (p.assists_used.preview_all_jumps) out += "assist_used flight_preview\n";
    for (const String& line : p.unknown_lines) out += line + "\n";
    return out;
}

Loaded_Progress load_progress() {
    Loaded_Progress result;
    const String path = progress_path();
    if (path.empty()) return result;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return result;
    String problem;
    // Opened without blocking: a FIFO here never holds the title.
    const Varno::File_Read::Result file =
        Varno::File_Read::read(path, Varno::File_Read::max_list_bytes, "a progress file");
    if (!file.ok()) problem = "it " + file.problem;
    if (problem.empty() && parse_progress(file.text, result.progress, problem)) {
        result.status = Progress_Status::found;
        Progress& p = result.progress;
        // What the file names may be gone from the rooms loaded now (another
        // project folder, a room renamed): the file stays as it is, and
        // Continue goes on from the nearest place there is.
        if (!room_file_exists(p.room)) {
            const Station_Entry& station = current_station();
            result.note = Varno::format_text(_("Saved room \"%s\" is not here: Continue starts at the station's start"),
                                             shown_name(p.room));
            warn("progress file " + path + " names the room " + printable(p.room) +
                 ", which is not among the rooms loaded now; Continue starts at " + station.start_room());
            p.room = station.start_room();
            p.door = station.start_door();
        } else if (!p.door.empty()) {
            const std::vector<Door_Names> doors = doors_in_room_file(p.room);
            const bool there =
                std::any_of(doors.begin(), doors.end(), [&](const Door_Names& d) { return d.door_name == p.door; });
            if (!there) {
                result.note =
                    Varno::format_text(_("Saved door \"%s\" is gone: Continue starts at the room's start"),
                                       shown_name(p.door));
                warn("progress file " + path + " names the door " + printable(p.door) + " of " + printable(p.room) +
                     ", which that room does not have; Continue starts at its start");
                p.door.clear();
            }
        }
        return result;
    }
    // Kept for a look, never lost; the title then offers a new game only.
    const String aside = move_aside(path);
    const int error = errno;
    warn("progress file " + path + " cannot be used (" + problem + "); " +
         (aside.empty() ? "it stays where it is (" + String(std::strerror(error)) + ")" : "kept as " + aside) +
         "; the title offers a new game");
    result = Loaded_Progress();
    result.status = Progress_Status::broken;
    const auto slash = aside.rfind('/');
    result.note = aside.empty() ? _("The saved game cannot be read; it stays where it is")
                                : Varno::format_text(_("The saved game cannot be read; it is kept as %s"),
                                                     aside.substr(slash + 1));
    return result;
}

bool save_progress(const Progress& progress) {
    const String path = progress_path();
    // A folder of rooms without pack.xml has no id to keep progress under.
    if (path.empty() && !current_station().shipped && !current_station().has_pack) return false;
    if (path.empty()) {
        // Headless runs keep no progress by design; a player should know.
        if (Varno::get_Engine().get_setup().home_folders && !Varno::File_Ops::player_folders_off()) {
            warn("progress not saved: neither XDG_DATA_HOME nor HOME names a folder to keep it in");
            Varno::show_notice(_("Progress not saved: no HOME or XDG_DATA_HOME"));
        }
        return false;
    }
    Progress whole = progress;
    if (whole.unknown_lines.empty()) whole.unknown_lines = unknown_lines_on_disk(path);
    errno = 0;
    const bool ok = Varno::File_Ops::write_file_atomically(path, format_progress(whole));
    if (!ok) {
        const String why = Varno::File_Ops::write_problem(path, errno);
        warn("cannot write " + path + " (" + why + "); the progress is not saved");
        // TRANSLATORS: %s says why, in English.
        Varno::show_notice(Varno::format_text(_("Progress not saved: %s"), why));
    }
    return ok;
}

void clear_progress() {
    const String path = progress_path();
    if (!path.empty()) std::remove(path.c_str());
}
