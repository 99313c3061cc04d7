// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line mode registry: lookup by exact flag, registration order
// kept for a usage text, a flag registered again replaced in its place.
#include <gtest/gtest.h>

#include "engine/core/command_line.h"

using namespace Varno;

namespace {

Command_Line_Mode returning(int result) {
    return [result](int, char**) { return result; };
}

}  // namespace

TEST(Command_Line, ModesAreFoundByTheirExactFlagAndListedInTheOrderRegistered) {
    clear_command_line_modes();
    register_command_line_mode("--one", "", "first", returning(1));
    register_command_line_mode("--two", "FILE", "second", returning(2));
    register_command_line_mode("--three", "", "third", returning(3));
    // Again: the new mode and text, in the old place.
    register_command_line_mode("--two", "DIR", "second again", returning(22));

    ASSERT_EQ(command_line_modes().size(), 3u);
    const char* order[] = {"--one", "--two", "--three"};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(command_line_modes()[i].flag, order[i]);
    EXPECT_EQ(command_line_modes()[1].arguments, "DIR");
    EXPECT_EQ(command_line_modes()[1].description, "second again");

    struct Case {
        const char* flag;
        int result;  // 0: no mode
    };
    for (const Case& c : {Case{"--one", 1}, Case{"--two", 22}, Case{"--three", 3}, Case{"--TWO", 0}, Case{"--tw", 0},
                          Case{"two", 0}, Case{"", 0}}) {
        const Command_Line_Mode mode = find_command_line_mode(c.flag);
        EXPECT_EQ(bool(mode), c.result != 0) << c.flag;
        if (mode) {
            EXPECT_EQ(mode(0, nullptr), c.result) << c.flag;
        }
    }
    clear_command_line_modes();
    EXPECT_TRUE(command_line_modes().empty());
    EXPECT_FALSE(find_command_line_mode("--one"));
}

// The option table is what the parser reads: a switch takes no value, an
// option takes the next word, positionals fill in the order listed, and
// anything else is refused with the word it was.
TEST(Command_Line, ModeOptionsAreParsedFromTheTable) {
    const std::vector<Command_Line_Option> table = {{"FILE", "the file"},
                                                    {"--steps N", "steps"},
                                                    {"--stay", "stay"},
                                                    {"--collected ROOM,...", "rooms"}};
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: parses
    };
    const std::vector<Case> cases = {
        {{"a.txt", "--steps", "5", "--stay"}, ""},
        {{"--steps", "5", "a.txt"}, ""},
        {{"--collected", "r1", "--collected", "r2"}, ""},
        {{"--steps"}, "--steps needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"--stay=1"}, "unknown option '--stay=1'"},
        {{"a.txt", "b.txt"}, "unexpected argument 'b.txt'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"pelmora", "--mode"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        String error;
        const auto parsed = parse_mode_options(table, int(argv.size()), argv.data(), error);
        EXPECT_EQ(bool(parsed), c.error.empty()) << words.size();
        EXPECT_EQ(error, c.error);
        if (!parsed) continue;
        if (c.args[0] == "a.txt" || c.args.back() == "a.txt") {
            ASSERT_EQ(parsed->positionals.size(), 1u);
            EXPECT_EQ(parsed->positionals[0], "a.txt");
            EXPECT_EQ(parsed->value("--steps"), "5");
        }
        if (c.args[0] == "--collected") {
            EXPECT_EQ(parsed->all("--collected"), (std::vector<String>{"r1", "r2"}));
        }
    }
}
