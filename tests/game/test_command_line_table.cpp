// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page lists exactly the options of the game's option table:
// every public mode and option, and none that is not there or that only the
// tests use. --help shows the same set.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/command_line.h"
#include "engine/core/self_test.h"
#include "game/bootstrap.h"

namespace {

std::set<std::string> flags_in(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        std::string flag = (*it)[1];
        flag.erase(std::remove(flag.begin(), flag.end(), '\\'), flag.end());
        found.insert(flag);
    }
    return found;
}

}  // namespace

TEST(Command_Line_Table, TheManualPageAndHelpListExactlyThePublicOptions) {
    Varno::clear_command_line_modes();
    Bootstrap::register_command_line_modes();
    const std::vector<Varno::String> table = Varno::public_command_line_flags();
    const std::set<std::string> expected(table.begin(), table.end());
    ASSERT_TRUE(expected.count("--simulate") && expected.count("--kinds") && expected.count("--version"));

    std::ifstream in(std::string(PELMORA_SOURCE_DIR) + "/docs/pelmora.6");
    ASSERT_TRUE(in) << "docs/pelmora.6";
    std::stringstream page;
    page << in.rdbuf();
    // In troff a dash is written \-: \-\-steps, \-\-trace\-entities.
    EXPECT_EQ(flags_in(page.str(), std::regex(R"((\\-\\-[a-z]+(?:\\-[a-z]+)*))")), expected);

    const std::string help = Varno::command_line_usage("pelmora");
    EXPECT_EQ(flags_in(help, std::regex(R"((--[a-z]+(?:-[a-z]+)*))")), expected);
    for (const std::string& test_only : {std::string("--widgets-selftest"), std::string(Varno::engine_self_test_flag)})
        EXPECT_EQ(expected.count(test_only), 0u) << test_only;
    Varno::clear_command_line_modes();
}
