// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/settings.h"

#include "engine/core/i18n.h"
#include "engine/core/identity.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/core/warnings.h"
#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/platform/joysticks.h"
#include "engine/platform/keys.h"
#include "engine/ui/notice.h"

namespace Varno {
namespace {

constexpr const char* settings_file = "settings.txt";
constexpr int min_window_side = 200;
constexpr int max_window_side = 16384;

bool parse_flag(const String& word, bool& out) {
    if (word == "1" || word == "on" || word == "true") return out = true, true;
    if (word == "0" || word == "off" || word == "false") return out = false, true;
    return false;
}

bool parse_percent(const String& word, int& out) {
    if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != String::npos) return false;
    const int value = std::atoi(word.c_str());
    if (value > 100) return false;
    out = value;
    return true;
}

bool all_digits(const String& word) { return !word.empty() && word.find_first_not_of("0123456789") == String::npos; }

// One binding word: a key by SDL's name ("Space", "Left_Shift") or a pad
// button by SDL's ("a", "start"). Files written before bindings had names
// hold numbers: pad buttons in the game's own numbering, keys in the old
// numbering (below 323), and SDL's own key numbers above it.
std::optional<int> parse_binding(const String& word, bool key) {
    if (all_digits(word)) {
        if (word.size() > 10) return std::nullopt;
        const long long n = std::atoll(word.c_str());
        if (!key) return n <= 255 ? std::optional<int>(int(n)) : std::nullopt;
        if (n < old_key_number_end) {
            const Key k = key_from_old_number(int(n));
            return k ? std::optional<int>(k) : std::nullopt;
        }
        // A character's code point, or a key with no character.
        const bool known = n <= 0x10FFFF || (n >= SDLK_SCANCODE_MASK && n < SDLK_SCANCODE_MASK + SDL_NUM_SCANCODES);
        return known ? std::optional<int>(int(n)) : std::nullopt;
    }
    if (key) {
        const std::optional<Key> k = key_from_stored_name(word);
        return k ? std::optional<int>(*k) : std::nullopt;
    }
    return pad_button_from_name(word);
}

String binding_word(int code, bool key) {
    const String name = key ? stored_key_name(code) : pad_button_name(code);
    // Only a name that reads back as the same input, one word of printable
    // bytes (a key named by a control character would vanish as a blank);
    // else the number.
    bool one_word = !name.empty();
    for (const unsigned char c : name) one_word = one_word && c > 0x20 && c != 0x7f && c != '#';
    if (one_word && parse_binding(name, key) == code) return name;
    return std::to_string(code);
}

bool parse_side(const String& word, int& out) {
    if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != String::npos) return false;
    out = std::atoi(word.c_str());
    return out >= min_window_side && out <= max_window_side;
}

}  // namespace

String settings_path() {
    const String dir = File_Ops::player_dir(File_Ops::Player_Folder::config);
    return dir.empty() ? dir : dir + "/" + settings_file;
}

Settings parse_settings(const String& text, const String& origin) {
    Settings s;
    std::istringstream in(text);
    String line;
    int number = 0;
    std::set<String> unknown_names;  // each told once
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream line_words(line);
        String key;
        if (!(line_words >> key)) continue;
        std::vector<String> words;
        for (String w; line_words >> w;) words.push_back(w);
        const auto one = [&](auto parse) { return words.size() == 1 && parse(words[0]); };
        bool ok = false;
        if (key == "window_size") {
            int w = 0, h = 0;
            ok = words.size() == 2 && parse_side(words[0], w) && parse_side(words[1], h);
            if (ok) s.window_size = Point2i(w, h);
        } else if (key == "fullscreen") {
            ok = one([&](const String& w) { return parse_flag(w, s.fullscreen); });
        } else if (key == "sound") {
            // The old on/off switch: off is volume 0.
            bool on = true;
            ok = one([&](const String& w) { return parse_flag(w, on); });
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
            if (ok) s.dead_zone = float(percent) / 100;
        } else if (key == "pause_on_focus_loss") {
            ok = one([&](const String& w) { return parse_flag(w, s.pause_on_focus_loss); });
        } else if (key == "game_speed") {
            int percent = 100;
            ok = one([&](const String& w) { return parse_percent(w, percent); }) && percent >= min_game_speed;
            if (ok) s.game_speed = percent;
        } else if (key == "assist_harmless") {
            ok = one([&](const String& w) { return parse_flag(w, s.harmless_hazards); });
        } else if (key == "assist_flight_preview") {
            ok = one([&](const String& w) { return parse_flag(w, s.preview_all_jumps); });
        } else if (key == "language") {
            // A catalog's name: letters, '_' and '@' ("pt_BR", "sr@latin").
            ok = words.size() == 1 && words[0].size() <= 16 &&
                 words[0].find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_@") == String::npos;
            if (ok) s.language = words[0];
        } else if (key == "scaling") {
            ok = words.size() == 1 && (words[0] == "whole" || words[0] == "fill");
            if (ok) s.scaling = words[0] == "fill" ? Scaling::fill : Scaling::whole_pixels;
        } else if (key == "frame_limit") {
            ok = one([&](const String& w) { return parse_frame_limit(w, s.frame_limit); });
        } else if (key.size() > 4 && (key.compare(0, 4, "key_") == 0 || key.compare(0, 4, "pad_") == 0)) {
            // "none" binds nothing; otherwise up to four names. A name no
            // key or button has leaves the binding at its default, told once.
            std::vector<int> codes;
            const bool is_key = key[0] == 'k';
            ok = !words.empty() && words.size() <= 4;
            bool known = true;
            if (ok && !(words.size() == 1 && words[0] == "none"))
                for (const String& w : words) {
                    const std::optional<int> code = parse_binding(w, is_key);
                    if (!code) {
                        if (unknown_names.insert(w).second)
                            warn_once(origin + " line " + std::to_string(number) + ": no " +
                                      (is_key ? "key" : "pad button") + " is called \"" + w + "\" (" + key +
                                      "); its default is used");
                        known = false;
                        break;
                    }
                    codes.push_back(*code);
                }
            if (ok && known) s.bindings[key] = codes;
        }
        if (!ok) warn(origin + " line " + std::to_string(number) + " ignored: " + line);
    }
    return s;
}

namespace {

// The file's option lines for `s`, in the order a fresh file has them, by key.
std::vector<std::pair<String, String>> option_lines(const Settings& s) {
    std::vector<std::pair<String, String>> lines;
    const auto add = [&](const String& key, const auto& value) {
        std::ostringstream line;
        line << key << ' ' << value;
        lines.emplace_back(key, line.str());
    };
    if (s.window_size) add("window_size", std::to_string(s.window_size->x) + " " + std::to_string(s.window_size->y));
    add("fullscreen", s.fullscreen ? 1 : 0);
    add("scaling", s.scaling == Scaling::fill ? "fill" : "whole");
    add("frame_limit", frame_limit_word(s.frame_limit));
    add("effects_volume", s.effects_volume);
    add("music_volume", s.music_volume);
    if (s.dead_zone) add("dead_zone", int(*s.dead_zone * 100 + 0.5f));
    add("rumble", s.rumble);
    add("pause_on_focus_loss", s.pause_on_focus_loss ? 1 : 0);
    // Assists are lines of their own only while they are on.
    if (s.game_speed != 100) add("game_speed", s.game_speed);
    if (s.harmless_hazards) add("assist_harmless", 1);
    if (s.preview_all_jumps) add("assist_flight_preview", 1);
    if (!s.language.empty()) add("language", s.language);
    for (const auto& [name, codes] : s.bindings) {
        String words;
        if (codes.empty()) words = "none";
        for (const int code : codes)
            words += (words.empty() ? "" : " ") + binding_word(code, name.compare(0, 4, "key_") == 0);
        add(name, words);
    }
    return lines;
}

// Keys whose lines the game writes itself; "sound" is the old switch the volumes replaced.
bool is_own_key(const String& key, const Settings& s) {
    static const char* const own[] = {"window_size",           "fullscreen",   "scaling",    "frame_limit",
                                      "effects_volume",        "music_volume", "dead_zone",  "rumble",
                                      "pause_on_focus_loss",   "sound",        "game_speed", "assist_harmless",
                                      "assist_flight_preview", "language"};
    for (const char* k : own)
        if (key == k) return true;
    return s.bindings.count(key) > 0;
}

}  // namespace

String format_settings(const Settings& s) { return format_settings(s, ""); }

String format_settings(const Settings& s, const String& previous) {
    const auto lines = option_lines(s);
    std::ostringstream out;
    if (previous.empty()) {
        out << "# " << game_identity().name << " settings, written by the game.\n";
        for (const auto& [key, line] : lines) out << line << '\n';
        return out.str();
    }
    // The player's file, line by line: comments, blank lines and options
    // this game does not know stay as they are; an option the game writes
    // takes its value now (keeping a comment after it) at its first line,
    // and later lines of it go. Options the file lacks follow at the end.
    std::map<String, String> pending(lines.begin(), lines.end());
    std::istringstream in(previous);
    String line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        std::istringstream words(line.substr(0, hash));
        String key;
        if (!(words >> key) || !is_own_key(key, s)) {
            out << line << '\n';
            continue;
        }
        const auto it = pending.find(key);
        if (it == pending.end()) continue;  // written already, or no longer set
        out << it->second;
        if (hash != String::npos) out << ' ' << line.substr(hash);
        out << '\n';
        pending.erase(it);
    }
    for (const auto& [key, own_line] : lines)
        if (pending.count(key)) out << own_line << '\n';
    return out.str();
}

Settings load_settings() {
    const String path = settings_path();
    if (path.empty()) return {};
    // A FIFO or a device here never holds start-up; a folder is said too.
    File_Read::Result file = File_Read::read(path, File_Read::max_list_bytes, "a settings file");
    if (file.status == File_Read::Status::missing && !File_Ops::is_symbolic_link(path)) return {};
    if (!file.ok()) {
        warn("cannot read " + path + ": it " + file.problem + "; using the default settings");
        return {};
    }
    File_Read::skip_byte_order_mark(file.text);
    return parse_settings(file.text, path);
}

bool save_settings(const Settings& settings) {
    const String path = settings_path();
    if (path.empty()) {
        // Headless runs keep no settings by design; a player should know.
        if (get_Engine().get_setup().home_folders && !File_Ops::player_folders_off()) {
            warn("settings not saved: neither XDG_CONFIG_HOME nor HOME names a folder to keep them in");
            show_notice(_("Settings not saved: no HOME or XDG_CONFIG_HOME"));
        }
        return false;
    }
    // What the player wrote into the file (comments, options of other
    // versions) is kept; only the game's own lines change.
    File_Read::Result previous = File_Read::read(path, File_Read::max_list_bytes, "a settings file");
    if (!previous.ok()) previous.text.clear();
    File_Read::skip_byte_order_mark(previous.text);
    errno = 0;
    const bool ok = File_Ops::write_file_atomically(path, format_settings(settings, previous.text));
    if (!ok) {
        const String why = File_Ops::write_problem(path, errno);
        warn("cannot write " + path + " (" + why + "); the settings are not saved");
        // TRANSLATORS: %s says why, in English.
        show_notice(format_text(_("Settings not saved: %s"), why));
    }
    return ok;
}

}  // namespace Varno
