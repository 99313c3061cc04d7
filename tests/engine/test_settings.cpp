// Settings kept between runs: parsing, where they live, atomic writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/headless.h"
#include "engine/settings.h"

using namespace Varno;

TEST(Settings_Test, ParsesGoodLinesAndSkipsBadOnes) {
    struct Case {
        const char* text;
        std::optional<Point2i> size;
        bool fullscreen, sound;
    };
    const Case cases[] = {
        {"window_size 1280 720\nfullscreen 1\nsound 0\n", Point2i(1280, 720), true, false},
        {"", std::nullopt, false, true},
        {"# comment\n  sound off  # trailing\n", std::nullopt, false, false},
        {"window_size 12 720\n", std::nullopt, false, true},           // too small
        {"window_size 1280 -720\n", std::nullopt, false, true},
        {"window_size 1280 720 9\nfullscreen maybe\n", std::nullopt, false, true},
        {"volume 11\njunk\n", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        const Settings s = parse_settings(c.text);
        EXPECT_EQ(s.window_size, c.size) << c.text;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(s.sound_on, c.sound) << c.text;
    }
}

TEST(Settings_Test, RoundTripThroughTheConfigFolder) {
    Headless::enable();
    const auto folder = std::filesystem::temp_directory_path() / ("pelmora-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    EXPECT_EQ(settings_path(), (folder / "pelmora" / "settings.txt").string());

    Settings s;
    s.window_size = Point2i(1366, 768);
    s.fullscreen = true;
    s.sound_on = false;
    ASSERT_TRUE(save_settings(s));
    const Settings back = load_settings();
    EXPECT_EQ(back.window_size, s.window_size);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.sound_on);
    // Only the file itself is left: the temporary one was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "pelmora"),
                            std::filesystem::directory_iterator()),
              1);

    // An unreadable file is ignored: the defaults come back.
    if (geteuid() != 0) {
        chmod(settings_path().c_str(), 0);
        EXPECT_TRUE(load_settings().sound_on);
        chmod(settings_path().c_str(), 0600);
    }
    // A folder in the way of the file: reading falls back, writing fails and says so.
    std::filesystem::remove(settings_path());
    std::filesystem::create_directory(settings_path());
    Headless::clear_warnings();
    EXPECT_TRUE(load_settings().sound_on);
    ASSERT_FALSE(Headless::warnings().empty());  // ignored, but not silently
    EXPECT_NE(Headless::warnings().back().find(settings_path()), std::string::npos);
    EXPECT_FALSE(save_settings(s));

    std::filesystem::remove_all(folder);
    unsetenv("XDG_CONFIG_HOME");
}

TEST(Settings_Test, HeadlessRunsNeverUseTheHomeFolder) {
    Headless::enable();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_path(), "");
    EXPECT_FALSE(save_settings(Settings()));
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}
