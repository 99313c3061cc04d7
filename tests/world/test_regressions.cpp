// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found by fuzzing and soaking, kept fixed.
#include <gtest/gtest.h>

#include "tests/world/world_fixture.h"

namespace {

Varno::String grid_text(int width, int height) {
    return "<room><cells><width>" + std::to_string(width) + "</width><height>" + std::to_string(height) +
           "</height><data>_</data></cells></room>";
}

class Regressions : public Scratch_Rooms {};

// A few bytes of file can ask for any grid: up to a million cells are read,
// anything beyond stays refused.
TEST_F(Regressions, HugeGridsAreRefusedAtTheCellLimit) {
    write_room("template.xml", room_xml(grid(4, 3)));
    struct Case {
        int width, height;
        bool read;
    } cases[] = {
        {1000, 1000, true},   // exactly the limit
        {4096, 244, true},    // long and thin, within it
        {1001, 1000, false},  // one column more
        {4097, 2, false},     // one column more than a side may have
        {4096, 4096, false},
    };
    for (const auto& c : cases) {
        Varno::Headless::clear_console();
        auto room = Room::from_text(nullptr, "huge.xml", grid_text(c.width, c.height));
        const Varno::Point2i size = c.read ? Varno::Point2i(c.width, c.height) : Varno::Point2i(4, 3);
        EXPECT_EQ(room->get_size(), size) << c.width << " x " << c.height;
        EXPECT_EQ(console_mentions("huge.xml", "refused"), !c.read) << c.width << " x " << c.height;
    }
}

}  // namespace
