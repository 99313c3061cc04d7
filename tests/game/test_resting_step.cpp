// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room step leaves entities at rest out; played through the routes that
// take disks and laserdisks, pull gate levers and pass spikes, crawlers and
// cannons, every entity's state must be traced exactly as with a step that
// runs them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/simulate.h"
#include "world/room.h"

namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value of "# key: value" in the route's opening comment block.
std::string header(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '#') break;
        const auto at = line.find(key + ":");
        if (at != std::string::npos && line.find_first_not_of("# ") == at) {
            std::string v = line.substr(at + key.size() + 1);
            v.erase(0, v.find_first_not_of(' '));
            return v;
        }
    }
    return "";
}

std::string traced(const std::string& route, bool resting) {
    const std::string path = std::string(PELMORA_TEST_DIR) + "/routes/" + route + ".txt";
    const std::string text = read_all(path);
    std::string collected = header(text, "collected");
    for (char& c : collected)
        if (c == ' ') c = ',';
    const std::string trace =
        (std::filesystem::temp_directory_path() / ("pelmora_resting_" + route + ".jsonl")).string();
    std::vector<std::string> args = {
        "pelmora", "--simulate",         "--steps", header(text, "steps"), "--input",         path, "--trace", trace,
        "--room",  header(text, "room"), "--door",  header(text, "door"),  "--trace-entities"};
    if (!collected.empty()) args.insert(args.end(), {"--collected", collected});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Room::set_resting(resting);
    const int code = run_simulate(static_cast<int>(argv.size()), argv.data());
    Room::set_resting(true);
    EXPECT_EQ(code, 0) << route;
    const std::string out = read_all(trace);
    std::filesystem::remove(trace);
    return out;
}

}  // namespace

TEST(Resting_Step, RoutesTraceEveryEntityAsTheFullStepDoes) {
    for (const char* route : {"room_laser_yard", "room_gate_yard", "room_08", "room_spikes", "room_crawler_shafts"}) {
        const std::string resting = traced(route, true);
        ASSERT_FALSE(resting.empty()) << route;
        EXPECT_TRUE(resting == traced(route, false)) << route << ": the traces differ";
    }
}
