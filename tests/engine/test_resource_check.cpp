// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// check_resources over a scratch data folder: each name resolves, or the
// problem names it and says why.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_ops.h"
#include "engine/core/resource_check.h"
#include "engine/core/resources.h"

namespace fs = std::filesystem;
using namespace Varno;

namespace {

// Builds a temporary data folder with one good entry and several broken ones for each kind of
// resource, then asks check_resources about them. SetUp copies a real picture and sound, adds
// files with unusable contents, writes the four lists and finally makes the folder the data
// folder. In the lists, fake has a file that will not load and gone has no file, while unlisted is
// in no list at all.
class Resource_Check_Test : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/pelmora_check_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "assets");
        const fs::path source = fs::path(PELMORA_SOURCE_DIR) / "assets";
        fs::copy_file(source / "art" / "dot_4.png", dir / "assets" / "dot.png");
        std::ifstream sounds(source / "sounds.txt");
        for (std::string name, file; sounds >> name >> file;) {
            if (name == "disk")
                fs::copy_file(source / file, dir / "assets" / ("disk" + fs::path(file).extension().string()));
            // Drops the rest of the line, with name serving as scratch space, so that a trailing
            // comment is not read as the next entry.
            std::getline(sounds, name);
        }
        std::ofstream(dir / "assets" / "fake.png") << "not really a picture";
        std::ofstream(dir / "assets" / "fake.ttf") << "not really a font";
        std::ofstream(dir / "assets" / "fake.ogg") << "not really a sound";
        std::string disk_file;
        // The copied sound keeps its source's extension, so its full name has to be looked up
        // before the list can mention it.
        for (const auto& e : fs::directory_iterator(dir / "assets"))
            if (e.path().stem() == "disk") disk_file = e.path().filename().string();
        ASSERT_FALSE(disk_file.empty());
        write("textures.txt", "dot dot.png\nfake fake.png\ngone gone.png\n");
        write("fonts.txt", "good " + std::string(default_font_path) +
                               " 16\nfake fake.ttf 16\nsizeless fake.ttf\ngone gone.ttf 16\n");
        // short has two of the four numbers, and loud has all four but an alpha of 2.
        write("colors.txt", "good 1 0.5 0.25 0\nshort 1 0.5\nloud 2 0 0 0\n");
        write("sounds.txt", "disk " + disk_file + "\nfake fake.ogg\ngone gone.ogg\n");
        File_Ops::set_data_dir(dir.string());
    }
    void TearDown() override {
        File_Ops::set_data_dir("");
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk when write
    // returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / "assets" / name) << text; }

    fs::path dir;
};

TEST_F(Resource_Check_Test, GoodNamesPassAndEachFaultIsNamed) {
    // The groups are textures, fonts, colours and sounds, in that order, so the two good entries
    // are a font and a colour.
    EXPECT_TRUE(check_resources({{"dot"}, {"good"}, {"good"}, {"disk"}}).empty());

    const std::vector<std::pair<Resource_Names, std::string>> cases = {
        {{{"fake"}, {}, {}, {}}, "texture \"fake\": "},
        {{{"gone"}, {}, {}, {}}, "texture \"gone\": no file"},
        {{{"unlisted"}, {}, {}, {}}, "texture \"unlisted\": not listed"},
        {{{}, {"fake"}, {}, {}}, "font \"fake\": "},
        {{{}, {"gone"}, {}, {}}, "font \"gone\": no file"},
        {{{}, {"sizeless"}, {}, {}}, "font \"sizeless\": not listed in assets/fonts.txt with a file and a point size"},
        {{{}, {}, {"short"}, {}}, "colour \"short\": needs alpha"},
        {{{}, {}, {"loud"}, {}}, "colour \"loud\": needs alpha"},
        {{{}, {}, {"unlisted"}, {}}, "colour \"unlisted\": not listed"},
        {{{}, {}, {}, {"fake"}}, "sound \"fake\": cannot load"},
        {{{}, {}, {}, {"gone"}}, "sound \"gone\": no file"},
        {{{}, {}, {}, {"unlisted"}}, "sound \"unlisted\": not listed"},
    };
    for (const auto& [names, expected] : cases) {
        const auto problems = check_resources(names);
        // Each case asks for a single name and must give a single problem. Stopping here keeps
        // problems[0] from being read when there is none.
        ASSERT_EQ(problems.size(), 1u) << expected;
        // rfind from position 0 can match only at the start, so expected is a prefix and the rest
        // of the reason is left open.
        EXPECT_EQ(problems[0].rfind(expected, 0), 0u) << problems[0];
    }
}

}  // namespace
