// Settings kept between runs: window size, fullscreen and sound on/off, in
// $XDG_CONFIG_HOME/pelmora/settings.txt (or ~/.config/pelmora/), one
// "key value" a line. A file that cannot be read, or a bad line, is ignored
// with a warning; writing goes through a temporary file and a rename, so a
// crash never leaves half a file.
#pragma once

#include <optional>

#include "engine/types.h"

namespace Varno {

struct Settings {
    std::optional<Point2i> window_size;  // none: the window's default
    bool fullscreen = false;
    bool sound_on = true;
};

// The folder's file, or empty when neither variable gives a folder.
String settings_path();
Settings load_settings();
// False when the file could not be written (the old one then stays).
bool save_settings(const Settings& settings);
// Parses the file's text; bad lines warn and are skipped.
Settings parse_settings(const String& text);
String format_settings(const Settings& settings);

}  // namespace Varno
