// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/core/resources.h"
#include "engine/audio/sound.h"

using namespace Varno;
namespace fs = std::filesystem;

namespace {

// A throwaway data folder with its own asset lists.
class Resources_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable();
        Headless::reset();
        char pattern[] = "/tmp/pelmora_assets_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "assets");
        write("textures.txt",
              "# name file\n"
              "wall wall.png   # a comment after the entry\n"
              "gone does_not_exist.png\n"
              "lonely\n");
        write("fonts.txt", "title " + std::string(default_font_path) +
                               " 30\n"
                               "broken missing.ttf 12\n"
                               "badsize x.ttf many\n");
        write("colors.txt",
              "title_bg 1 0.5 0.25 0\n"
              "short 1 0.5\n"
              "loud 2 -1 0.5 x\n"
              "clamped 2 -1 0.5 0.25\n"
              "not_a_number 1 nan 0.5 0.5\n"
              "endless 1 1 inf 0.5\n");
        std::ofstream(dir / "assets" / "wall.png") << "not really a picture";
        File_Ops::set_data_dir(dir.string());
        reload_all();
    }
    void TearDown() override {
        File_Ops::set_data_dir("");
        reload_all();
        fs::remove_all(dir);
        Headless::reset();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / "assets" / name) << text; }
    static void reload_all() {
        get_Textures().reload();
        get_Fonts().reload();
        get_Colors().reload();
    }
    static int warnings_naming(const std::string& name) {
        const auto& w = Headless::warnings();
        return int(std::count_if(w.begin(), w.end(), [&](const String& s) { return s.find(name) != String::npos; }));
    }
    fs::path dir;
};

TEST_F(Resources_Test, TexturesHaveStableIdsFromOne) {
    Texture& wall = get_Textures()["wall"];
    EXPECT_GE(wall.get_id(), 1u);
    EXPECT_FALSE(wall.is_placeholder());
    EXPECT_EQ(get_Textures()["wall"].get_id(), wall.get_id());
    // Addresses are compared, not contents: looking up by id must give the same object as looking
    // up by name.
    EXPECT_EQ(&get_Textures()[wall.get_id()], &wall);
    EXPECT_EQ(get_Textures()["wall"].get_name(), "wall");
}

TEST_F(Resources_Test, AnIdKeepsItsNameInAFreshEngine) {
    // The game keeps ids (cell kinds, animations) longer than one engine.
    const Texture_ID wall = get_Textures()["wall"].get_id();
    // Only ids are carried over, not references, because the textures belong to the engine that is
    // replaced below.
    const Texture_ID gone = get_Textures()["gone"].get_id();
    use_headless_engine(Headless::default_window_size);
    // The fresh engine is asked by id before any name is used, and in the reverse of the order
    // above. Numbering by first use in each engine would therefore give these ids the wrong names.
    EXPECT_EQ(get_Textures()[gone].get_name(), "gone");
    EXPECT_EQ(get_Textures()[wall].get_name(), "wall");
    EXPECT_EQ(get_Textures()["wall"].get_id(), wall);
    EXPECT_FALSE(get_Textures()[wall].is_placeholder());
}

TEST_F(Resources_Test, MissingTextureWarnsOnceAndGivesAPlaceholder) {
    const struct { const char* name; } cases[] = {{"never_listed_texture"}, {"gone"}, {"lonely"}};
    for (const auto& c : cases) {
        Texture& t = get_Textures()[c.name];
        EXPECT_TRUE(t.is_placeholder()) << c.name;
        EXPECT_NE(t.get_id(), 0u) << c.name;
        get_Textures()[c.name];
        EXPECT_EQ(warnings_naming("texture \"" + std::string(c.name) + "\""), 1) << c.name;
    }
    // Two missing names are told apart, so drawings still say what was meant.
    EXPECT_NE(get_Textures()["never_listed_texture"].get_id(), get_Textures()["gone"].get_id());
    // Id 0 and unknown ids never fail.
    EXPECT_TRUE(get_Textures()[Texture_ID(0)].is_placeholder());
    EXPECT_TRUE(get_Textures()[Texture_ID(99999)].is_placeholder());
}

TEST_F(Resources_Test, FontsFallBackToTheDefault) {
    const Font& title = get_Fonts()["title"];
    const Font& missing = get_Fonts()["never_listed_font"];
    const Font& broken = get_Fonts()["broken"];
    EXPECT_GT(title.get_text_height(), missing.get_text_height());  // 30 points against the default 16
    EXPECT_GT(missing.get_text_height(), 0);
    EXPECT_GT(broken.get_text_height(), 0);
    EXPECT_GT(broken.get_text_width("abc"), 0);
    EXPECT_EQ(warnings_naming("never_listed_font"), 1);
    EXPECT_EQ(warnings_naming("broken"), 1);
    // No test line asks for "badsize", so this warning comes from reading the list, not from a
    // lookup.
    EXPECT_EQ(warnings_naming("badsize"), 1);
    // Wider text measures wider; the widest line counts.
    EXPECT_GT(title.get_text_width("abcdef"), title.get_text_width("abc"));
    EXPECT_EQ(title.get_text_width("abc\nabcdef"), title.get_text_width("abcdef"));
}

TEST_F(Resources_Test, ColoursReadAlphaRedGreenBlue) {
    EXPECT_EQ(get_Colors()["title_bg"], Color(1, 0.5f, 0.25f, 0));
    // Broken and missing entries read as opaque white, with a warning.
    EXPECT_EQ(get_Colors()["short"], Color());
    // One unreadable number spoils the whole entry; the three readable ones are not used.
    EXPECT_EQ(get_Colors()["loud"], Color());
    // Readable numbers out of range are clamped instead: 2 becomes 1 and -1 becomes 0, while 0.5
    // and 0.25 stay.
    EXPECT_EQ(get_Colors()["clamped"], Color(1, 0, 0.5f, 0.25f));
    // "nan" and "inf" can be read as floating-point values, yet they must be refused like words.
    // Were they clamped, "endless" would come out as an ordinary colour with a green of 1.
    EXPECT_EQ(get_Colors()["not_a_number"], Color());
    EXPECT_EQ(get_Colors()["endless"], Color());
    EXPECT_EQ(get_Colors()["never_listed_colour"], Color());
    EXPECT_EQ(warnings_naming("never_listed_colour"), 1);
    EXPECT_EQ(warnings_naming("entry \"short\""), 1);
}

// A FIFO, a device or a folder where a file should be never holds start-up:
// it is named in a warning and the fallback stands in. A byte-order mark
// before a list's first line is no part of it.
TEST_F(Resources_Test, WhatIsNoRegularFileIsNamedAndStoodInFor) {
    // Opening a FIFO to read normally waits for a writer, and none ever comes here, so code that
    // simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir / "assets" / "piped.ttf").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir / "assets" / "piped.ogg").c_str(), 0644), 0);
    // /dev/zero never reaches an end, so reading it whole would not finish either.
    fs::create_symlink("/dev/zero", dir / "assets" / "zero.ogg");
    fs::create_directory(dir / "assets" / "folder.ogg");
    // The three bytes are the UTF-8 byte-order mark. A hex escape takes in every hex digit that
    // follows, so the text after it must not start with a digit or a letter from a to f; the p of
    // "piped" ends it.
    write("fonts.txt", "\xEF\xBB\xBFpiped piped.ttf 30\n");
    write("sounds.txt", "\xEF\xBB\xBFpiped piped.ogg\nzero zero.ogg\nfolder folder.ogg\n");
    // mkfifo fails on a path that exists, so the list written by the fixture has to go first.
    fs::remove(dir / "assets" / "colors.txt");
    ASSERT_EQ(mkfifo((dir / "assets" / "colors.txt").c_str(), 0644), 0);
    reload_all();
    // reload_all leaves out the sounds, so the new sound list needs its own reload.
    get_Sounds().reload();

    const Font& piped = get_Fonts()["piped"];
    EXPECT_GT(piped.get_text_height(), 0);  // the default font
    // This name was in the fixture's list. With a FIFO in the list's place it reads as opaque
    // white, like any unlisted colour.
    EXPECT_EQ(get_Colors()["title_bg"], Color());
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"piped", "is a FIFO"}, {"zero", "is a device"}, {"folder", "is a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        get_Sounds()[c.name];
        EXPECT_EQ(warnings_naming(std::string(c.name) + ".ogg " + c.says), 1);
    }
    EXPECT_EQ(warnings_naming("piped.ttf is a FIFO; using the default font"), 1);
    EXPECT_EQ(warnings_naming("colors.txt is a FIFO"), 1);
    // The mark was skipped: the first entries were found by their names.
    EXPECT_EQ(warnings_naming("not listed in assets/fonts.txt"), 0);
    EXPECT_EQ(warnings_naming("sound not listed"), 0);
}

TEST_F(Resources_Test, RoomsComeFromTheWorkingDirectoryWhenItHasThem) {
    // The working directory belongs to the whole process. It is put back before the fixture
    // removes the folder, and so that later tests do not run from a deleted one.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(File_Ops::rooms_dir(), dir.string() + "/rooms");
    fs::create_directories(dir / "rooms");
    // Once the working directory has a rooms folder, the relative name is returned instead of the
    // path under the data folder.
    EXPECT_EQ(File_Ops::rooms_dir(), "rooms");
    fs::current_path(old);
    EXPECT_TRUE(File_Ops::file_exists((dir / "assets" / "colors.txt").string()));
    EXPECT_FALSE(File_Ops::file_exists((dir / "assets").string()));
    EXPECT_TRUE(File_Ops::directory_exists((dir / "assets").string()));
}

// Without its assets the game stops at once with a message and a failure code.
// A quit is asked first, so a wrong start-up ends its loop instead of hanging.
TEST_F(Resources_Test, StartUpWithoutAssetsFailsWithAMessage) {
    const struct {
        const char* what;
        bool file_in_place;
    } cases[] = {{"no assets folder", false}, {"assets is a plain file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts with nothing at this path. In the second, a plain file takes the
        // folder's name, so a check that the path merely exists would not be enough.
        fs::remove_all(dir / "assets");
        if (c.file_in_place) std::ofstream(dir / "assets") << "not a folder";
        get_Game().quit();
        testing::internal::CaptureStderr();
        const int rc = run_game();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(rc, 0);
        EXPECT_NE(err.find("assets/"), std::string::npos) << err;
        // Drops whatever states the run left, so the next pass and later tests start from an empty
        // stack.
        get_Game().clear_states();
    }
}

}  // namespace

// Fonts named by family are found through fontconfig; a family the system
// lacks falls back to the default font, and a character no font draws shows
// as the replacement mark rather than as nothing.
TEST_F(Resources_Test, FamiliesResolveThroughFontconfigAndMissingGlyphsShowAMark) {
    write("fonts.txt", "bold DejaVu Sans:bold 20\nmono DejaVu Sans Mono 16\nnowhere No Such Family Anywhere 16\n");
    get_Fonts().reload();
    EXPECT_EQ(font_file("DejaVu Sans:bold"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(font_file("DejaVu Sans Mono"), "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    EXPECT_EQ(font_file("No Such Family Anywhere"), String(default_font_path));
    // The fallback opens quietly: a missing family is no fault of the game's.
    EXPECT_GT(get_Fonts()["nowhere"].get_text_width("Pelmora"), 0);
    EXPECT_EQ(warnings_naming("nowhere"), 0);
    Headless::clear_draws();
    // Cyrillic is drawn as it is; a CJK character DejaVu lacks becomes the mark.
    get_Fonts()["mono"].render_text("\xD0\x94\xD0\xB0 \xE4\xB8\xAD", Point2f(0, 0));
    ASSERT_EQ(Headless::draws().size(), 1u);
    EXPECT_EQ(Headless::draws()[0].text, "\xD0\x94\xD0\xB0 \xEF\xBF\xBD");
}
