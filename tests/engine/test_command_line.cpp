// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line mode registry: lookup by exact flag, registration order
// kept for a usage text, a flag registered again replaced in its place.
#include <gtest/gtest.h>

#include "engine/command_line.h"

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
    for (const Case& c : {Case{"--one", 1}, Case{"--two", 22}, Case{"--three", 3}, Case{"--TWO", 0},
                          Case{"--tw", 0}, Case{"two", 0}, Case{"", 0}}) {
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
