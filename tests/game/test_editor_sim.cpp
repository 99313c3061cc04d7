// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The editor end to end: `pelmora --simulate` replays mouse and key scripts
// over a copy of the fixture in tests/sim/editor_journey, and the room file
// it saves is read back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch copy of the fixture, so saves never touch the repository.
class Editor_Sim : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pelmora_editor_sim_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::copy(fs::path(PELMORA_TEST_DIR) / "sim" / "editor_journey", dir, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Runs the script; the game's console output comes back. With
    // `disk_bytes`, every file the game writes fills the disk at that size
    // (the output goes through a pipe, which no disk limits).
    std::string simulate(const std::string& input, int steps, int disk_bytes = 0) {
        const std::string out = (dir / "stdout.txt").string();
        const std::string limit = disk_bytes ? "prlimit --fsize=" + std::to_string(disk_bytes) + " " : "";
        const std::string command = "cd '" + dir.string() + "' && PELMORA_HEADLESS=1 " + limit + "'" + PELMORA_BINARY +
                                    "' --simulate --steps " + std::to_string(steps) + " --input " + input +
                                    " 2>&1 | cat >'" + out + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_all(out);
        return read_all(out);
    }
    std::string room_file() { return read_all(dir / "rooms" / "room_start.xml"); }

    fs::path dir;
};

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(Editor_Sim, PaintMoveDuplicateUndoAndSaveReadBackAsShown) {
    const std::string console = simulate("input.txt", 30);
    EXPECT_NE(console.find("Room saved to rooms/room_start\n"), std::string::npos) << console;
    const std::string saved = room_file();
    // Painted one cell per motion: (2, 2) and (4, 2); the skipped (3, 2) stays space.
    EXPECT_NE(saved.find("\n        .__._.....\n"), std::string::npos) << saved;
    // The dragged ladder is saved where it was dropped; its copy was undone.
    EXPECT_EQ(count_of(saved, "<name>ladder</name>"), 1) << saved;
    EXPECT_NE(saved.find("<name>ladder</name>\n            <x>7</x>\n            <y>3</y>"), std::string::npos)
        << saved;
}

TEST_F(Editor_Sim, AFailedSaveIsReportedAndTheOldFileStaysWhole) {
    const std::string before = room_file();
    // A disk that fills up stops the save even for root, for whom
    // permissions stop nothing.
    const std::string console = simulate("input_save.txt", 6, 64);
    EXPECT_EQ(console.find("Room saved"), std::string::npos) << console;
    EXPECT_NE(console.find("Could not save rooms/room_start.xml"), std::string::npos) << console;
    EXPECT_EQ(room_file(), before);
}
