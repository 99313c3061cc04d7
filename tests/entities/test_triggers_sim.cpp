// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Puzzle pieces played through the real game: `pelmora --simulate` walks the
// player to a lever and a gate lever in tests/sim/pieces_switches, and over
// a laserdisk and a disk to the gates they open in tests/sim/pieces_collect.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> simulate_lines(const std::string& fixture, int steps, const std::string& args = "") {
    const std::string dir = std::string(PELMORA_TEST_DIR) + "/sim/" + fixture;
    const std::string command = "cd '" + dir + "' && PELMORA_HEADLESS=1 '" + PELMORA_BINARY + "' --simulate " + args +
                                " --steps " + std::to_string(steps) +
                                " --input input.txt --trace - --trace-entities 2>/dev/null";
    std::vector<std::string> lines;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return lines;
    std::string line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    pclose(out);
    return lines;
}

bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

float player_x(const std::string& line) {
    const std::string key = R"("player":{"x":)";
    const auto at = line.find(key);
    return at == std::string::npos ? -1.0f : std::stof(line.substr(at + key.size()));
}

}  // namespace

TEST(Switches_Played, LeverTurnsTheSpinAndGateLeverSwapsTheGates) {
    const auto lines = simulate_lines("pieces_switches", 75);
    ASSERT_EQ(lines.size(), 75u);
    const std::string levers_off =
        R"("type":"lever","x":4,"y":4,"solid":false,"on":false},{"type":"lever","x":12,"y":0,"solid":false,"on":false})";
    const std::string levers_on =
        R"("type":"lever","x":4,"y":4,"solid":false,"on":true},{"type":"lever","x":12,"y":0,"solid":false,"on":true})";
    const std::string gates_start =
        R"("type":"gate","x":10,"y":2,"solid":true,"open":false},{"type":"gate","x":11,"y":2,"solid":false,"open":true})";
    const std::string gates_swapped =
        R"("type":"gate","x":10,"y":2,"solid":false,"open":true},{"type":"gate","x":11,"y":2,"solid":true,"open":false})";

    // The use key goes down at step 33 at the lever and at step 63 at the gate lever.
    for (std::size_t step = 0; step < lines.size(); ++step) {
        SCOPED_TRACE(step);
        const std::string& l = lines[step];
        EXPECT_TRUE(has(l, step < 33 ? levers_off : levers_on));
        EXPECT_TRUE(has(l, step < 33 ? R"("lever":false)" : R"("lever":true)"));
        EXPECT_TRUE(has(l, step < 63 ? gates_start : gates_swapped));
        EXPECT_EQ(has(l, "\"trigger_up\""), step == 33);
        EXPECT_EQ(has(l, "\"gate_open\""), step == 63);
    }
}

TEST(Collectibles_Played, DiskAndLaserdiskOpenTheirGatesAsTheyAreTaken) {
    const auto lines = simulate_lines("pieces_collect", 120, "--room vault --door west");
    ASSERT_EQ(lines.size(), 120u);
    const std::string laserdisk_taken = R"("type":"laserdisk","x":3,"y":4,"solid":false,"collected":true})";
    const std::string disk_taken = R"("type":"disk","x":6,"y":4,"solid":false,"collected":true})";
    const std::string disk_gate_open = R"("type":"disk_gate","x":10,"y":2,"solid":false,"open":true})";
    const std::string laserdisk_gate_open = R"("type":"laserdisk_gate","x":12,"y":2,"solid":false,"open":true})";
    // In at the west door, one cell in.
    ASSERT_TRUE(has(lines[0], R"("room":"vault")")) << lines[0];
    EXPECT_NEAR(player_x(lines[0]), 1.0f, 0.01f);
    ASSERT_FALSE(has(lines[0], laserdisk_taken) || has(lines[0], disk_taken));
    // Each gate is open from the very step its piece is taken, never before.
    for (std::size_t step = 0; step < lines.size(); ++step) {
        SCOPED_TRACE(step);
        const std::string& l = lines[step];
        EXPECT_EQ(has(l, laserdisk_gate_open), has(l, laserdisk_taken));
        EXPECT_EQ(has(l, disk_gate_open), has(l, disk_taken));
        EXPECT_EQ(has(l, R"("collected":1,)"), has(l, disk_taken));
    }
    // Walking on, the player passes through both open gates.
    const std::string& last = lines.back();
    EXPECT_TRUE(has(last, laserdisk_taken) && has(last, disk_taken)) << last;
    EXPECT_GT(player_x(last), 13.0f) << last;
}
