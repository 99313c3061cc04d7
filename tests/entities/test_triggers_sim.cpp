// The switches played through the real game: `pelmora --simulate` walks the
// player to a lever and a gate lever in tests/sim/pieces_switches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> simulate_lines(const std::string& fixture, int steps) {
    const std::string dir = std::string(PELMORA_TEST_DIR) + "/sim/" + fixture;
    const std::string command = "cd '" + dir + "' && PELMORA_HEADLESS=1 '" + PELMORA_BINARY +
                                "' --simulate --steps " + std::to_string(steps) +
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

}  // namespace

TEST(Switches_Played, LeverTurnsTheSpinAndGateLeverSwapsTheGates) {
    const auto lines = simulate_lines("pieces_switches", 75);
    ASSERT_EQ(lines.size(), 75u);
    const std::string levers_off = R"("type":"lever","x":4,"y":4,"solid":false,"on":false},{"type":"lever","x":12,"y":0,"solid":false,"on":false})";
    const std::string levers_on = R"("type":"lever","x":4,"y":4,"solid":false,"on":true},{"type":"lever","x":12,"y":0,"solid":false,"on":true})";
    const std::string gates_start = R"("type":"gate","x":10,"y":2,"solid":true,"open":false},{"type":"gate","x":11,"y":2,"solid":false,"open":true})";
    const std::string gates_swapped = R"("type":"gate","x":10,"y":2,"solid":false,"open":true},{"type":"gate","x":11,"y":2,"solid":true,"open":false})";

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
