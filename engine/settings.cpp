#include "engine/settings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/backend.h"

namespace Varno {
namespace {

constexpr const char* settings_folder = "pelmora";
constexpr const char* settings_file = "settings.txt";
constexpr int min_window_side = 200;
constexpr int max_window_side = 16384;

void warn(const String& message) { Backend::warn(message); }

bool parse_flag(const String& word, bool& out) {
    if (word == "1" || word == "on" || word == "true") return out = true, true;
    if (word == "0" || word == "off" || word == "false") return out = false, true;
    return false;
}

bool parse_side(const String& word, int& out) {
    if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != String::npos) return false;
    out = std::atoi(word.c_str());
    return out >= min_window_side && out <= max_window_side;
}

}  // namespace

String settings_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    String base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (!Backend::headless()) {
        // Headless runs (tests, simulations) never touch the player's own
        // settings unless a folder is named explicitly.
        const char* home = std::getenv("HOME");
        if (home && *home == '/') base = String(home) + "/.config";
    }
    if (base.empty()) return {};
    return base + "/" + settings_folder + "/" + settings_file;
}

Settings parse_settings(const String& text) {
    Settings s;
    std::istringstream in(text);
    String line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != String::npos) line.erase(hash);
        std::istringstream words(line);
        String key;
        if (!(words >> key)) continue;
        String a, b, extra;
        words >> a >> b >> extra;
        bool ok = extra.empty();
        if (ok && key == "window_size") {
            int w = 0, h = 0;
            ok = parse_side(a, w) && parse_side(b, h);
            if (ok) s.window_size = Point2i(w, h);
        } else if (ok && key == "fullscreen") {
            ok = b.empty() && parse_flag(a, s.fullscreen);
        } else if (ok && key == "sound") {
            ok = b.empty() && parse_flag(a, s.sound_on);
        } else {
            ok = false;
        }
        if (!ok) warn("settings line " + std::to_string(number) + " ignored: " + line);
    }
    return s;
}

String format_settings(const Settings& s) {
    std::ostringstream out;
    out << "# Pelmora settings, written by the game.\n";
    if (s.window_size) out << "window_size " << s.window_size->x << ' ' << s.window_size->y << '\n';
    out << "fullscreen " << (s.fullscreen ? 1 : 0) << '\n';
    out << "sound " << (s.sound_on ? 1 : 0) << '\n';
    return out.str();
}

Settings load_settings() {
    const String path = settings_path();
    if (path.empty()) return {};
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    // A folder opens like a file here but reads as nothing: say so too.
    if (!in || !std::filesystem::is_regular_file(path, ec)) {
        warn("cannot read " + path + "; using the default settings");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        warn("cannot read " + path + "; using the default settings");
        return {};
    }
    return parse_settings(text.str());
}

bool save_settings(const Settings& settings) {
    const String path = settings_path();
    if (path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const String temp = path + ".tmp" + std::to_string(getpid());
    const String text = format_settings(settings);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = (std::fflush(f) == 0) && ok;
        ok = (fsync(fileno(f)) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        warn("cannot write " + path);
    }
    return ok;
}

}  // namespace Varno
