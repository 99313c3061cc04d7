// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Settings kept between runs in $XDG_CONFIG_HOME/<folder>/settings.txt (or
// ~/.config/<folder>/; the folder the game names, identity.h), one "key value" a line: window size, fullscreen,
// scaling, frame limit, effects and music volume, stick dead zone, rumble strength, language and
// the game's input bindings. Whatever a file cannot give (an unreadable
// file, a bad line) keeps its default, with a warning naming the file;
// writing goes through a temporary file and a rename, so a crash never
// leaves half a file.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/platform/frame_pacer.h"
#include "engine/core/types.h"
#include "engine/platform/window.h"

namespace Varno {

struct Settings {
    std::optional<Point2i> window_size;  // none: the window's default
    bool fullscreen = false;
    Scaling scaling = Scaling::whole_pixels;
    Frame_Limit frame_limit = Frame_Limit::display;
    int effects_volume = 100;  // percent
    int music_volume = 100;    // percent
    // Pad axes nearer rest than this read as 0; none: the game's own default.
    std::optional<float> dead_zone;
    int rumble = 100;  // percent of the motor strength the game asks for
    // Play waits under the pause menu when the window loses the focus.
    bool pause_on_focus_loss = true;
    // Assists: the game's speed in percent (each logic step takes longer in
    // real time), spikes and foes that do not kill, and the flight shown for
    // every jump. Written only when changed from the game's own.
    int game_speed = 100;
    bool harmless_hazards = false;
    bool preview_all_jumps = false;
    // The language chosen in the game ("de"); empty: the environment's.
    String language;
    // The game's bindings by name: "key_jump" lists key symbols, "pad_jump"
    // pad buttons (engine/platform/joysticks.h numbering). The file names them the
    // way SDL does ("key_jump Space", "pad_jump a rightshoulder"); the
    // engine keeps them only, the game gives them meaning.
    std::map<String, std::vector<int>> bindings;
};

constexpr float max_dead_zone = 0.9f;
constexpr int min_game_speed = 50;

// The folder's file, or empty when neither variable gives a folder.
String settings_path();
Settings load_settings();
// False when the file could not be written (the old one then stays).
bool save_settings(const Settings& settings);
// Parses the file's text; bad lines warn (naming `origin`) and are skipped.
Settings parse_settings(const String& text, const String& origin = "settings");
String format_settings(const Settings& settings);
// The same written over the text of the file as it was: the player's
// comments, blank lines and unknown options are kept, the game's own options
// take their values now in their places, and those the text lacks follow.
String format_settings(const Settings& settings, const String& previous);

}  // namespace Varno
