// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end runs of `pelmora --simulate` over the fixture rooms in tests/sim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "game/simulate.h"

namespace {

struct Trace_Step {
    std::string line;
    std::string room;
    float x = 0, y = 0, vx = 0, vy = 0;
    bool on_ground = false, ladder = false, alive = false;
    bool has(const std::string& text) const { return line.find(text) != std::string::npos; }
};

struct Sim_Run {
    int exit_code = -1;
    std::vector<Trace_Step> steps;
    std::string err;
};

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<Trace_Step> parse_step(const std::string& line) {
    static const std::regex shape(
        R"re("room":"([^"]*)","player":\{"x":([^,]+),"y":([^,]+),"vx":([^,]+),"vy":([^,]+),)re"
        R"re("on_ground":(true|false),"ladder":(true|false),"alive":(true|false)\})re");
    std::smatch m;
    if (!std::regex_search(line, m, shape)) return std::nullopt;
    Trace_Step t;
    t.line = line;
    t.room = m[1];
    t.x = std::stof(m[2]);
    t.y = std::stof(m[3]);
    t.vx = std::stof(m[4]);
    t.vy = std::stof(m[5]);
    t.on_ground = m[6] == "true";
    t.ladder = m[7] == "true";
    t.alive = m[8] == "true";
    return t;
}

// Runs the game in tests/sim/<name> with the case's input script.
Sim_Run simulate(const std::string& name, const std::string& args, const std::string& input = "input.txt",
                 const std::string& environment = "") {
    const std::string dir = std::string(PELMORA_TEST_DIR) + "/sim/" + name;
    const std::string trace = "/tmp/pelmora_sim_" + name + "_" + std::to_string(::getpid()) + ".jsonl";
    const std::string err = trace + ".err";
    std::string command =
        "cd '" + dir + "' && " + environment + " PELMORA_HEADLESS=1 '" + PELMORA_BINARY + "' --simulate " + args;
    if (!input.empty()) command += " --input " + input;
    command += " --trace '" + trace + "' >/dev/null 2>'" + err + "'";
    Sim_Run run;
    const int status = std::system(command.c_str());
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(read_all(trace));
    for (std::string line; std::getline(lines, line);) {
        auto step = parse_step(line);
        EXPECT_TRUE(step) << "trace line of an unexpected shape: " << line;
        if (step) run.steps.push_back(*step);
    }
    run.err = read_all(err);
    std::remove(trace.c_str());
    std::remove(err.c_str());
    return run;
}

}  // namespace

TEST(Simulate, StandingJumpLeavesStraightUpAndLandsAgain) {
    // The room is wide and high enough that nothing but the floor is met:
    // the player stands at the east door with 22 cells of floor to its left.
    const Sim_Run run = simulate("jump", "--steps 110");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(run.steps.size(), 110u);
    const Trace_Step& before = run.steps[29];
    EXPECT_TRUE(before.on_ground);
    EXPECT_FLOAT_EQ(before.y, 9.5f);

    const Trace_Step& takeoff = run.steps[30];
    EXPECT_FALSE(takeoff.on_ground);
    EXPECT_TRUE(takeoff.has("\"jump")) << takeoff.line;
    // 9.6 cells/s straight up, less one step of fall.
    EXPECT_NEAR(takeoff.vy, -9.6f + 0.288f, 0.01f);
    // Already turned by one step of spin: -9.6 sin(0.03) plus the rim term.
    EXPECT_NEAR(takeoff.vx, -0.2836f, 0.005f);

    // A free flight: airborne until it lands, the fall speeding up and the
    // spin carrying it toward -x every step, nothing hit on the way.
    std::size_t landing = 0;
    float apex = before.y;
    for (std::size_t i = 31; i < run.steps.size(); ++i) {
        const Trace_Step& s = run.steps[i];
        apex = std::min(apex, s.y);
        if (s.on_ground) {
            landing = i;
            break;
        }
        EXPECT_GT(s.vy, run.steps[i - 1].vy) << i;
        EXPECT_LT(s.x, run.steps[i - 1].x) << i;
    }
    ASSERT_GT(landing, 0u) << "never landed";
    EXPECT_EQ(landing, 96u);
    EXPECT_NEAR(before.y - apex, 4.71f, 0.01f);
    EXPECT_FLOAT_EQ(run.steps[landing].y, before.y);
    EXPECT_NEAR(run.steps[landing].x - before.x, -6.49f, 0.01f);

    // The key is held one step only, yet no second jump follows the landing.
    for (std::size_t i = landing; i < run.steps.size(); ++i) {
        EXPECT_TRUE(run.steps[i].on_ground) << i;
        EXPECT_FALSE(run.steps[i].has("\"jump")) << i;
    }
    EXPECT_FLOAT_EQ(run.steps.back().x, run.steps[landing].x);
}

TEST(Simulate, ScriptsUseTheFirstBindingsWhateverThePlayerChanged) {
    const std::string config = "/tmp/pelmora_sim_config_" + std::to_string(::getpid());
    std::filesystem::create_directories(config + "/pelmora");
    std::ofstream(config + "/pelmora/settings.txt") << "key_jump 106\n";
    const Sim_Run run = simulate("jump", "--steps 40", "input.txt", "XDG_CONFIG_HOME='" + config + "'");
    std::filesystem::remove_all(config);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(run.steps.size(), 40u);
    EXPECT_TRUE(run.steps[30].has("\"jump")) << run.steps[30].line;  // space still jumps
}

TEST(Simulate, WalkingThroughADoorArrivesAtTheSameHeightAboveTheDoorFloor) {
    const Sim_Run run = simulate("door", "--steps 120");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::size_t arrival = 0;
    for (std::size_t i = 0; i < run.steps.size() && !arrival; ++i)
        if (run.steps[i].room == "room_b") arrival = i;
    ASSERT_GT(arrival, 0u) << "never left room_start";
    EXPECT_EQ(run.steps[arrival - 1].room, "room_start");
    // Left with its top 1.5 above the bottom of the door (3 + 2), so it comes
    // out 1.5 above the bottom of the west door (6 + 2), one door width in.
    const Trace_Step& in = run.steps[arrival];
    EXPECT_NEAR(in.y, 6.5f, 0.01f);
    EXPECT_NEAR(in.x, 1.0f, 0.2f);
    EXPECT_TRUE(in.alive);
    // Still walking right in the new room.
    EXPECT_GT(run.steps.back().x, in.x + 1);
    EXPECT_EQ(run.steps.back().room, "room_b");
}

TEST(Simulate, DeathOnSpikesRespawnsTwoSecondsLaterAtTheEntryDoor) {
    const Sim_Run run = simulate("spikes", "--steps 150");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::size_t death = 0;
    for (std::size_t i = 0; i < run.steps.size() && !death; ++i)
        if (!run.steps[i].alive) death = i;
    ASSERT_GT(death, 0u) << "never died";
    EXPECT_TRUE(run.steps[death].has("\"boom")) << run.steps[death].line;

    std::size_t back = 0;
    for (std::size_t i = death; i < run.steps.size() && !back; ++i)
        if (run.steps[i].alive) back = i;
    ASSERT_GT(back, death) << "never came back";
    // 2 s of 0.03 s steps: the 67th step after the death brings it back.
    EXPECT_EQ(back - death, 67u);
    // Beside the entry door at (0, 3), feet on the door's bottom.
    EXPECT_FLOAT_EQ(run.steps[back].x, 1.0f);
    EXPECT_NEAR(run.steps[back].y, 3.5f, 0.01f);
    EXPECT_EQ(run.steps[back].vx, 0.0f);
}

TEST(Simulate, LadderIsClimbedAndJumpedOffAlongTheAim) {
    const Sim_Run run = simulate("ladder", "--steps 40");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_GE(run.steps.size(), 20u);
    EXPECT_FALSE(run.steps[1].ladder);
    EXPECT_TRUE(run.steps[5].ladder);
    EXPECT_LT(run.steps[11].y, run.steps[3].y - 1) << "did not climb";
    // Holding still on the ladder: no fall.
    EXPECT_TRUE(run.steps[13].ladder);
    EXPECT_EQ(run.steps[13].vy, 0.0f);
    EXPECT_FLOAT_EQ(run.steps[13].y, run.steps[14].y);

    const Trace_Step& jump = run.steps[15];
    EXPECT_FALSE(jump.ladder);
    EXPECT_TRUE(jump.has("\"jump")) << jump.line;
    EXPECT_NEAR(jump.vx, 9.6f, 0.1f);
    EXPECT_GT(run.steps[19].x, jump.x + 0.5f);
}

TEST(Simulate, FeetAndHandsAreHeardOnlyWhileTheyMove) {
    // Steps whose sounds include a name beginning with `sound`.
    const auto heard = [](const Sim_Run& run, int from, int to, const std::string& sound) {
        int n = 0;
        for (int i = from; i < to && i < int(run.steps.size()); ++i) {
            const std::string& line = run.steps[std::size_t(i)].line;
            const std::size_t sounds = line.find("\"sounds\":[");
            n += sounds != std::string::npos && line.find("\"" + sound, sounds) < line.find(']', sounds);
        }
        return n;
    };
    // Climbing rings the rungs; holding still on the ladder does not.
    const Sim_Run climb = simulate("ladder", "--steps 15");
    ASSERT_EQ(climb.exit_code, 0) << climb.err;
    EXPECT_GE(heard(climb, 2, 12, "ladder"), 1);
    EXPECT_EQ(heard(climb, 12, 15, "ladder"), 0);
    EXPECT_EQ(heard(climb, 0, 15, "step_"), 0);

    // Walking on a floor of no zone is steps on metal, about two a second.
    const std::string input = "/tmp/pelmora_sim_walk_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(input) << "5 key down a\n45 key up a\n";
    const Sim_Run walk = simulate("jump", "--steps 60", input);
    std::remove(input.c_str());
    ASSERT_EQ(walk.exit_code, 0) << walk.err;
    EXPECT_EQ(heard(walk, 0, 5, "step_"), 0);
    const int steps = heard(walk, 5, 46, "step_metal");
    EXPECT_GE(steps, 2);
    EXPECT_LE(steps, 4);
    EXPECT_EQ(heard(walk, 50, 60, "step_"), 0);
}

TEST(Simulate, RepeatsExactly) {
    const Sim_Run a = simulate("jump", "--steps 40");
    const Sim_Run b = simulate("jump", "--steps 40");
    ASSERT_EQ(a.steps.size(), b.steps.size());
    for (std::size_t i = 0; i < a.steps.size(); ++i) EXPECT_EQ(a.steps[i].line, b.steps[i].line);
}

TEST(Simulate, BadInputIsRefusedBeforeAnythingRuns) {
    // Named for this process: other test runs on the machine write theirs too.
    const std::string path = "/tmp/pelmora_bad_script_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << "# fine\n0 key down d\n\n3 key sideways d\n";
    const Sim_Run run = simulate("jump", "--steps 10", path);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find(":4:"), std::string::npos) << run.err;
    EXPECT_TRUE(run.steps.empty());
    std::remove(path.c_str());

    for (const char* args : {"", "--steps -3", "--steps 0", "--steps 99999999999999999999999", "--steps 1e3",
                             "--steps 5 --room ../etc", "--steps 5 --window 0x9", "--steps 5 --window 99999999999x9",
                             "--steps 5 --bogus", "--steps 5 --input /tmp", "--steps 5 --input /dev/zero"})
        EXPECT_EQ(simulate("jump", args, "").exit_code, 2) << args;
}

TEST(Simulate_Options, CollectedTakesACommaListOfRooms) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"room_03", {"room_03"}},
        {"room_03,room_05", {"room_03", "room_05"}},
        {",room_03,,room_05,", {"room_03", "room_05"}},
        {"", {}},
    };
    for (const auto& [value, rooms] : cases) {
        std::string flag = "--collected", steps = "--steps", n = "1", self = "pelmora", mode = "--simulate";
        std::string v = value;
        char* argv[] = {self.data(), mode.data(), steps.data(), n.data(), flag.data(), v.data()};
        Varno::String error;
        const auto options = parse_simulate_options(6, argv, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->collected, rooms) << value;
    }
}
