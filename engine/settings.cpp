// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/settings.h"
#include "engine/identity.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/warnings.h"
#include "engine/engine.h"
#include "engine/file_ops.h"
#include "engine/file_read.h"
#include "engine/notice.h"

namespace Varno {
namespace {

constexpr const char* settings_file = "settings.txt";
// Both limits are themselves accepted as a side.
constexpr int min_window_side = 200;
constexpr int max_window_side = 16384;

// Leaves out untouched when the word is none of these; the comma form assigns and then returns
// true.
bool parse_flag(const String& word, bool& out) {
    if (word == "1" || word == "on" || word == "true") return out = true, true;
    if (word == "0" || word == "off" || word == "false") return out = false, true;
    return false;
}

// Digits only, so a sign or a decimal point is refused. Three characters at most keep atoi far
// from overflow: 100 passes, 101 fails the range test and 1000 fails on length. The output is
// written on success alone.
bool parse_percent(const String& word, int& out) {
    if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != String::npos) return false;
    const int value = std::atoi(word.c_str());
    if (value > 100) return false;
    out = value;
    return true;
}

// A key symbol or pad button: small whole numbers only.
bool parse_code(const String& word, int& out) {
    if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != String::npos) return false;
    out = std::atoi(word.c_str());
    return true;
}

// Writes out before testing the range, so 199 is stored and still refused. Callers should pass a
// local and copy it after success.
bool parse_side(const String& word, int& out) {
    if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != String::npos) return false;
    out = std::atoi(word.c_str());
    return out >= min_window_side && out <= max_window_side;
}

}  // namespace

// Empty when there is no folder for the player's settings; loading and saving both take that as a
// sign to leave the disk alone.
String settings_path() {
    const String dir = File_Ops::player_dir(File_Ops::Player_Folder::config);
    return dir.empty() ? dir : dir + "/" + settings_file;
}

// Reading does not fail as a whole: a line that is unknown or malformed is warned about and
// skipped, and its setting keeps the default. When a key is repeated, the later good line wins.
// The origin serves only to name the source in warnings.
Settings parse_settings(const String& text, const String& origin) {
    Settings s;
    std::istringstream in(text);
    String line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so warnings give the line's real
        // place in the file.
        ++number;
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream line_words(line);
        String key;
        if (!(line_words >> key)) continue;
        std::vector<String> words;
        for (String w; line_words >> w;) words.push_back(w);
        // Exactly one word must follow the key, so "fullscreen 1 0" is refused. Flags and
        // percentages can be parsed straight into the settings because their parsers write nothing
        // when they refuse.
        const auto one = [&](auto parse) { return words.size() == 1 && parse(words[0]); };
        bool ok = false;
        if (key == "window_size") {
            int w = 0, h = 0;
            // Both sides must pass before either is used; a good width with a bad height leaves
            // the size unset.
            ok = words.size() == 2 && parse_side(words[0], w) && parse_side(words[1], h);
            if (ok) s.window_size = Point2i(w, h);
        } else if (key == "fullscreen") {
            ok = one([&](const String& w) { return parse_flag(w, s.fullscreen); });
        } else if (key == "sound") {
            // The old on/off switch: off is volume 0.
            bool on = true;
            ok = one([&](const String& w) { return parse_flag(w, on); });
            // Sets both volumes, so a volume line further down still overrides it, while one
            // further up is overwritten.
            if (ok) s.effects_volume = s.music_volume = on ? 100 : 0;
        } else if (key == "effects_volume") {
            ok = one([&](const String& w) { return parse_percent(w, s.effects_volume); });
        } else if (key == "music_volume") {
            ok = one([&](const String& w) { return parse_percent(w, s.music_volume); });
        } else if (key == "rumble") {
            ok = one([&](const String& w) { return parse_percent(w, s.rumble); });
        } else if (key == "dead_zone") {
            int percent = 0;
            ok = one([&](const String& w) { return parse_percent(w, percent); }) &&
                 float(percent) / 100 <= max_dead_zone;
            // The file holds whole percent and the setting a fraction: 20 becomes 0.2, the form in
            // which it is compared with the maximum.
            if (ok) s.dead_zone = float(percent) / 100;
        } else if (key == "scaling") {
            ok = words.size() == 1 && (words[0] == "whole" || words[0] == "fill");
            if (ok) s.scaling = words[0] == "fill" ? Scaling::fill : Scaling::whole_pixels;
        } else if (key == "frame_limit") {
            ok = one([&](const String& w) { return parse_frame_limit(w, s.frame_limit); });
        } else if (key.size() > 4 && (key.compare(0, 4, "key_") == 0 || key.compare(0, 4, "pad_") == 0)) {
            // "none" binds nothing; otherwise up to four codes.
            std::vector<int> codes;
            // A key with nothing after it is refused; unbinding takes the word "none".
            ok = !words.empty() && words.size() <= 4;
            if (ok && !(words.size() == 1 && words[0] == "none"))
                for (const String& w : words) {
                    int code = 0;
                    // Once one code is refused, ok stays false, and the codes gathered so far are
                    // dropped with the line.
                    ok = ok && parse_code(w, code);
                    codes.push_back(code);
                }
            // For "none" the list is empty but the entry exists, which tells a deliberately
            // unbound action from one the file does not mention.
            if (ok) s.bindings[key] = codes;
        }
        if (!ok) warn(origin + " line " + std::to_string(number) + " ignored: " + line);
    }
    return s;
}

// Writes the words parse_settings reads, so what is saved loads again. The old "sound" switch is
// not written; the two volumes carry its meaning.
String format_settings(const Settings& s) {
    std::ostringstream out;
    out << "# " << game_identity().name << " settings, written by the game.\n";
    // An unset size, like an unset dead zone below, gets no line, so it is still unset after
    // loading.
    if (s.window_size) out << "window_size " << s.window_size->x << ' ' << s.window_size->y << '\n';
    out << "fullscreen " << (s.fullscreen ? 1 : 0) << '\n';
    out << "scaling " << (s.scaling == Scaling::fill ? "fill" : "whole") << '\n';
    out << "frame_limit " << frame_limit_word(s.frame_limit) << '\n';
    out << "effects_volume " << s.effects_volume << '\n';
    out << "music_volume " << s.music_volume << '\n';
    // Adding 0.5 rounds to the nearest percent; plain truncation could turn a product just under
    // 15 into 14.
    if (s.dead_zone) out << "dead_zone " << int(*s.dead_zone * 100 + 0.5f) << '\n';
    out << "rumble " << s.rumble << '\n';
    for (const auto& [name, codes] : s.bindings) {
        out << name;
        if (codes.empty()) out << " none";
        for (const int code : codes) out << ' ' << code;
        out << '\n';
    }
    return out.str();
}

// Falls back to default settings whenever the file cannot be used, so callers need no error path.
Settings load_settings() {
    const String path = settings_path();
    if (path.empty()) return {};
    // A FIFO or a device here never holds start-up; a folder is said too.
    File_Read::Result file = File_Read::read(path, File_Read::max_list_bytes, "a settings file");
    // No file is normal on a first run and passes silently. A symbolic link whose target is
    // missing goes on to the warning, since somebody set it up.
    if (file.status == File_Read::Status::missing && !File_Ops::is_symbolic_link(path)) return {};
    if (!file.ok()) {
        warn("cannot read " + path + ": it " + file.problem + "; using the default settings");
        return {};
    }
    // A mark left in place would stick to the first word and make its key unknown.
    File_Read::skip_byte_order_mark(file.text);
    return parse_settings(file.text, path);
}

// True only when the file was written; otherwise the settings remain in memory alone.
bool save_settings(const Settings& settings) {
    const String path = settings_path();
    if (path.empty()) {
        // Headless runs keep no settings by design; a player should know.
        if (get_Engine().get_setup().home_folders && !File_Ops::player_folders_off()) {
            warn("settings not saved: neither XDG_CONFIG_HOME nor HOME names a folder to keep them in");
            show_notice("Settings not saved: no HOME or XDG_CONFIG_HOME");
        }
        return false;
    }
    // Cleared so that a code left by some earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    const bool ok = File_Ops::write_file_atomically(path, format_settings(settings));
    if (!ok) {
        // Read before the warning and the notice, whose own calls could change errno.
        const String why = File_Ops::write_problem(path, errno);
        warn("cannot write " + path + " (" + why + "); the settings are not saved");
        show_notice("Settings not saved: " + why);
    }
    return ok;
}

}  // namespace Varno
