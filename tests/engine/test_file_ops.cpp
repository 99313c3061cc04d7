#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/file_ops.h"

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
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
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
    EXPECT_FALSE(fs::exists(folder.string() + ".tmp"));

    // The folder to write into is a file: nothing is made.
    std::ofstream(dir / "plain") << "kept";
    errno = 0;
    EXPECT_FALSE(File_Ops::write_file_atomically((dir / "plain" / "room.xml").string(), "text"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(read_all(dir / "plain"), "kept");
}
