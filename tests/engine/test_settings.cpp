// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Settings kept between runs: parsing, where they live, atomic writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/headless.h"
#include "engine/ui/notice.h"
#include "engine/core/settings.h"

using namespace Varno;

TEST(Settings_Test, ParsesGoodLinesAndSkipsBadOnes) {
    struct Case {
        const char* text;
        std::optional<Point2i> size;
        bool fullscreen;
        int effects, music;
    };
    const Case cases[] = {
        {"window_size 1280 720\nfullscreen 1\nsound 0\n", Point2i(1280, 720), true, 0, 0},
        {"", std::nullopt, false, 100, 100},
        {"# comment\n  sound off  # trailing\n", std::nullopt, false, 0, 0},
        {"effects_volume 35\nmusic_volume 0\n", std::nullopt, false, 35, 0},
        {"effects_volume 101\nmusic_volume -5\nmusic_volume 7 7\n", std::nullopt, false, 100, 100},
        {"window_size 12 720\n", std::nullopt, false, 100, 100},  // too small
        {"window_size 1280 -720\n", std::nullopt, false, 100, 100},
        {"window_size 1280 720 9\nfullscreen maybe\n", std::nullopt, false, 100, 100},
        {"volume 11\njunk\n", std::nullopt, false, 100, 100},
    };
    for (const Case& c : cases) {
        const Settings s = parse_settings(c.text);
        EXPECT_EQ(s.window_size, c.size) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(s.effects_volume, c.effects) << c.text;
        EXPECT_EQ(s.music_volume, c.music) << c.text;
    }
}

TEST(Settings_Test, ControlsScalingAndPadLinesRoundTripAndBadOnesWarnWithTheFile) {
    Headless::enable();
    Settings s;
    s.scaling = Scaling::fill;
    s.frame_limit = Frame_Limit::fps120;
    s.dead_zone = 0.3f;
    s.rumble = 40;
    s.bindings["key_jump"] = {119};
    s.bindings["pad_use"] = {};
    s.bindings["pad_jump"] = {0, 5};
    const Settings back = parse_settings(format_settings(s));
    EXPECT_EQ(back.scaling, Scaling::fill);
    EXPECT_EQ(back.frame_limit, Frame_Limit::fps120);
    ASSERT_TRUE(back.dead_zone);
    EXPECT_FLOAT_EQ(*back.dead_zone, 0.3f);
    EXPECT_EQ(back.rumble, 40);
    EXPECT_EQ(back.bindings, s.bindings);

    Headless::clear_warnings();
    const Settings bad = parse_settings(
        "scaling stretchy\ndead_zone 95\nkey_jump spaceship\npad_jump 1 2 3 4 5\n"
        "key_ 3\nrumble 50\nframe_limit 75\n",
        "/some/settings.txt");
    EXPECT_EQ(bad.scaling, Scaling::whole_pixels);
    EXPECT_EQ(bad.frame_limit, Frame_Limit::display);
    EXPECT_FALSE(bad.dead_zone);
    EXPECT_TRUE(bad.bindings.empty());
    EXPECT_EQ(bad.rumble, 50);  // the good line still counts
    ASSERT_EQ(Headless::warnings().size(), 6u);
    for (const auto& w : Headless::warnings()) EXPECT_NE(w.find("/some/settings.txt line"), std::string::npos) << w;
}

TEST(Settings_Test, RoundTripThroughTheConfigFolder) {
    Headless::enable();
    // The process number keeps runs at the same time apart, and XDG_CONFIG_HOME sends the settings
    // there instead of to the user's own folder.
    const auto folder = std::filesystem::temp_directory_path() / ("pelmora-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    EXPECT_EQ(settings_path(), (folder / "pelmora" / "settings.txt").string());

    Settings s;
    s.window_size = Point2i(1366, 768);
    s.fullscreen = true;
    s.effects_volume = 20;
    // Nothing exists under the temporary path yet, so a successful save also shows that the
    // missing folders are created.
    ASSERT_TRUE(save_settings(s));
    const Settings back = load_settings();
    EXPECT_EQ(back.window_size, s.window_size);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.effects_volume, 20);
    // Only the file itself is left: the temporary one was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "pelmora"),
                            std::filesystem::directory_iterator()),
              1);

    // An unreadable file is ignored: the defaults come back.
    if (geteuid() != 0) {
        // Mode 0 shuts out even the owner, but root reads the file regardless, hence the check
        // around this. The file holds 20, so getting 100 proves that it was not read.
        chmod(settings_path().c_str(), 0);
        EXPECT_EQ(load_settings().effects_volume, 100);
        chmod(settings_path().c_str(), 0600);
    }
    // A folder in the way of the file: reading falls back, writing fails and says so.
    std::filesystem::remove(settings_path());
    // A folder of the same name can be neither read as text nor replaced by renaming a file over
    // it, so one obstacle serves for both directions.
    std::filesystem::create_directory(settings_path());
    Headless::clear_warnings();
    EXPECT_EQ(load_settings().effects_volume, 100);
    ASSERT_FALSE(Headless::warnings().empty());  // ignored, but not silently
    EXPECT_NE(Headless::warnings().back().find(settings_path()), std::string::npos);
    EXPECT_FALSE(save_settings(s));

    std::filesystem::remove_all(folder);
    unsetenv("XDG_CONFIG_HOME");
}

// Whatever stands where the file should be, start-up never waits on it:
// the defaults come back with a warning naming the file.
TEST(Settings_Test, WhatIsNoRegularFileGivesTheDefaultsAndSaysSo) {
    Headless::enable();
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("pelmora-settings-odd-" + std::to_string(getpid()));
    fs::remove_all(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    fs::create_directories(folder / "pelmora");
    const fs::path file = settings_path();
    const struct {
        const char* what;
        void (*make)(const fs::path&);
        const char* says;
    } cases[] = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, "is a FIFO"},
        {"a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "is a device"},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "is a folder"},
        {"a dangling link", [](const fs::path& at) { fs::create_symlink("gone", at); }, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        c.make(file);
        Headless::clear_warnings();
        EXPECT_EQ(load_settings().effects_volume, 100);
        ASSERT_EQ(Headless::warnings().size(), 1u);
        EXPECT_NE(Headless::warnings()[0].find(file.string() + ": it " + c.says), std::string::npos)
            << Headless::warnings()[0];
    }
    // A byte-order mark before the first line is no part of it.
    fs::remove_all(file);
    std::ofstream(file) << "\xEF\xBB\xBF"
                           "effects_volume 20\n";
    Headless::clear_warnings();
    EXPECT_EQ(load_settings().effects_volume, 20);
    EXPECT_TRUE(Headless::warnings().empty());
    fs::remove_all(folder);
    unsetenv("XDG_CONFIG_HOME");
}

// A write that fails is said on screen as well as on standard error: the
// player who changed a setting learns it will not be there next time.
TEST(Settings_Test, AFailedWriteShowsANoticeAsWellAsAWarning) {
    Headless::enable();
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("pelmora-settings-ro-" + std::to_string(getpid()));
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const struct {
        const char* what;
        void (*make)(const fs::path& config);
        bool as_root;  // false: root writes anyway
    } cases[] = {
        {"the game's folder is a file", [](const fs::path& c) { std::ofstream(c / "pelmora") << "x"; }, true},
        {"the file is a folder", [](const fs::path& c) { fs::create_directories(c / "pelmora" / "settings.txt"); },
         true},
        {"a read-only folder",
         [](const fs::path& c) {
             fs::create_directories(c / "pelmora");
             // Without write permission on the folder no file can be created in it, so the save
             // fails before there is anything to rename.
             chmod((c / "pelmora").c_str(), 0555);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.as_root && geteuid() == 0) continue;
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(folder);
        Headless::clear_warnings();
        // Empties the notice, so that the text found after the save can only come from that save.
        show_notice("");
        EXPECT_FALSE(save_settings(Settings()));
        EXPECT_NE(current_notice().find("Settings not saved"), String::npos) << current_notice();
        ASSERT_FALSE(Headless::warnings().empty());
        EXPECT_NE(Headless::warnings().back().find("settings"), String::npos);
        // Gives the owner write permission again, which removing entries from a folder requires.
        chmod((folder / "pelmora").c_str(), 0755);
    }
    // A notice is short-lived; a write that works shows none.
    fs::remove_all(folder);
    show_notice("");
    EXPECT_TRUE(save_settings(Settings()));
    EXPECT_EQ(current_notice(), "");
    fs::remove_all(folder);
    unsetenv("XDG_CONFIG_HOME");
}

TEST(Settings_Test, HeadlessRunsNeverUseTheHomeFolder) {
    Headless::enable();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before the variable is unset, since the pointer from getenv need not stay valid after
    // the environment changes.
    const std::string saved = old ? old : "";
    unsetenv("XDG_CONFIG_HOME");
    // With no configured folder a headless run gets an empty path rather than one under the home
    // folder, and saving then reports failure.
    EXPECT_EQ(settings_path(), "");
    EXPECT_FALSE(save_settings(Settings()));
    // Restored only if it was set before: an unset variable and an empty one are not the same.
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// A rewrite keeps the player's lines: comments, blank lines and options the
// game does not know stay where they were; the game's own options change in
// place (a comment after one stays), repeats of them and the old sound
// switch go, and what the file lacked follows at the end.
TEST(Settings_Test, ARewriteKeepsThePlayersLines) {
    Settings s;
    s.fullscreen = true;
    s.effects_volume = 40;
    s.bindings["key_jump"] = {32};
    s.bindings["key_dance"] = {'d', 'e'};  // a binding of another version, kept by name
    const String previous =
        "# my settings\n"
        "\n"
        "fullscreen 0   # for streaming\n"
        "shader crt\n"
        "sound off\n"
        "key_dance D E\n"
        "effects_volume 90\n"
        "effects_volume 10\n"
        "scaling stretchy\n"
        "   # indented note\n";
    EXPECT_EQ(format_settings(s, previous),
              "# my settings\n"
              "\n"
              "fullscreen 1 # for streaming\n"
              "shader crt\n"
              "key_dance D E\n"
              "effects_volume 40\n"
              "scaling whole\n"
              "   # indented note\n"
              "frame_limit " +
                  String(frame_limit_word(s.frame_limit)) +
                  "\n"
                  "music_volume 100\n"
                  "rumble 100\n"
                  "pause_on_focus_loss 1\n"
                  "key_jump Space\n");
    // What it writes reads back as the settings it was given.
    const Settings back = parse_settings(format_settings(s, previous));
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.effects_volume, 40);
    EXPECT_EQ(back.music_volume, 100);
    EXPECT_EQ(back.bindings, s.bindings);
    // No file before: the game's own, as ever.
    EXPECT_EQ(format_settings(s, ""), format_settings(s));
}
