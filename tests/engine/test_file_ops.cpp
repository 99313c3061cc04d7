// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/file_ops.h"
#include "engine/core/identity.h"

using namespace Varno;
namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Atomic_Write : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pelmora_file_ops_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

// Temporary files of writes are hidden names with ".tmp-" in them.
int temporaries_in(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST_F(Atomic_Write, WritesOrReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir / "room.xml";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a new file", "<room/>\n"},
        {"a longer text over it", std::string(70000, 'x') + "\n"},
        {"a shorter one over that", "y"},
        {"nothing at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(File_Ops::write_file_atomically(file.string(), c.text));
        EXPECT_EQ(read_all(file), c.text);
        EXPECT_EQ(temporaries_in(dir), 0);
    }
}

TEST_F(Atomic_Write, AFailureSaysWhyAndLeavesTheOldFileWhole) {
    // The target is a folder: the temporary is written, the rename fails.
    const fs::path folder = dir / "taken";
    fs::create_directories(folder / "inside");
    errno = 0;
    EXPECT_FALSE(File_Ops::write_file_atomically(folder.string(), "text"));
    EXPECT_NE(errno, 0);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(temporaries_in(dir), 0);

    // The folder to write into is a file: nothing is made.
    std::ofstream(dir / "plain") << "kept";
    errno = 0;
    EXPECT_FALSE(File_Ops::write_file_atomically((dir / "plain" / "room.xml").string(), "text"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(read_all(dir / "plain"), "kept");
}

TEST_F(Atomic_Write, LinksAreNeverWrittenThroughAndStaleTemporariesOfGoneProcessesGo) {
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "precious";
    const fs::path file = dir / "room.xml";
    // A link at the file itself is refused, dangling or not.
    for (const fs::path& to : {outside, dir / "nowhere"}) {
        fs::create_symlink(to, file);
        errno = 0;
        EXPECT_FALSE(File_Ops::write_file_atomically(file.string(), "text")) << to;
        EXPECT_EQ(errno, ELOOP);
        EXPECT_TRUE(fs::is_symlink(file));
        fs::remove(file);
    }
    // Links at side names, the fixed temporary name of old, stay untouched.
    fs::create_symlink(outside, dir / "room.xml.tmp");
    ASSERT_TRUE(File_Ops::write_file_atomically(file.string(), "text"));
    EXPECT_EQ(read_all(outside), "precious");
    EXPECT_EQ(read_all(file), "text");
    EXPECT_TRUE(fs::is_symlink(dir / "room.xml.tmp"));

    // What a killed write left goes; anything else stays.
    struct Case {
        std::string name;
        bool stale;
    };
    const std::string prefix = ".room.xml.tmp-";
    const Case cases[] = {
        {prefix + "4194999-abcdefgh", true},                          // no such process
        {prefix + std::to_string(::getppid()) + "-abcdefgh", false},  // a live one
        {prefix + "4194999-abc", false},                              // not a name a write gives
        {prefix + "x4194999-abcdefgh", false},
        {".other.xml.tmp-4194999-abcdefgh", false},  // another file's
    };
    for (const Case& c : cases) std::ofstream(dir / c.name) << "half";
    fs::create_symlink(outside, dir / (prefix + "4194998-abcdefgh"));  // never made by a write
    EXPECT_EQ(File_Ops::remove_stale_temporaries(file.string()), 1);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.stale) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir / (prefix + "4194998-abcdefgh")));
    EXPECT_EQ(read_all(outside), "precious");
}

namespace {

// Sets an environment variable for a scope and puts the old value back.
class Scoped_Env {
public:
    Scoped_Env(const char* name_, const std::string& value) : name(name_) {
        if (const char* old = std::getenv(name)) saved = old, had = true;
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ~Scoped_Env() {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string saved;
    bool had = false;
};

}  // namespace

// F12 pictures go to the player's pictures folder, from the environment or
// user-dirs.dirs, with a folder of the game's own; a pictures folder that is
// not there, or is the home itself (the way a player turns it off), gives
// way to the user data folder.
TEST_F(Atomic_Write, ScreenshotsGoToThePicturesFolderElseTheUserDataFolder) {
    const fs::path home = dir / "home";
    fs::create_directories(home / "Pictures");
    fs::create_directories(home / "Bilder");
    fs::create_directories(home / ".config");
    const std::string game = game_identity().name, folder = game_identity().folder;
    const std::string data_fallback = (home / ".local/share" / folder / "screenshots").string();
    struct Case {
        std::string env;        // XDG_PICTURES_DIR, empty for unset
        std::string user_dirs;  // the line in user-dirs.dirs, empty for no file
        std::string expected;
    };
    const std::vector<Case> cases = {
        {(home / "Bilder").string(), "XDG_PICTURES_DIR=\"$HOME/Pictures\"", (home / "Bilder" / game).string()},
        {"", "XDG_PICTURES_DIR=\"$HOME/Pictures\"", (home / "Pictures" / game).string()},
        {"", "XDG_PICTURES_DIR=\"" + (home / "Bilder").string() + "\"", (home / "Bilder" / game).string()},
        {"", "XDG_PICTURES_DIR=\"$HOME/\"", data_fallback},
        {"", "XDG_PICTURES_DIR=\"$HOME/Fotos\"", data_fallback},
        {"", "XDG_PICTURES_DIR=\"relative/Pictures\"", data_fallback},
        {"relative", "", data_fallback},
        {"", "", data_fallback},
    };
    const Scoped_Env home_env("HOME", home.string());
    // The tests' engine never falls back on the home folder, so the XDG
    // folders are named, as a desktop session names them.
    const Scoped_Env config_env("XDG_CONFIG_HOME", (home / ".config").string());
    const Scoped_Env data_env("XDG_DATA_HOME", (home / ".local/share").string());
    for (const Case& c : cases) {
        const Scoped_Env pictures_env("XDG_PICTURES_DIR", c.env);
        fs::remove(home / ".config/user-dirs.dirs");
        if (!c.user_dirs.empty())
            std::ofstream(home / ".config/user-dirs.dirs") << "# written by a tool\n" << c.user_dirs << "\n";
        EXPECT_EQ(File_Ops::screenshots_dir(), c.expected) << c.env << " / " << c.user_dirs;
    }
    {
        const File_Ops::Player_Folders_Off off;
        EXPECT_EQ(File_Ops::screenshots_dir(), "");
    }
}
