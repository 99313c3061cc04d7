// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `pelmora --kinds`: what the room checker learns of every kind, from the
// kinds themselves.
#include <gtest/gtest.h>

#include "engine/core/headless.h"
#include "game/kinds_listing.h"

TEST(Kinds_Listing, EveryKindWithItsDefaultSolidityDangerAndTracedStates) {
    Varno::Headless::enable();
    EXPECT_EQ(kinds_listing(),
              "door\n"
              "barrel solid\n"
              "box solid\n"
              "ladder\n"
              "enemy deadly\n"
              "spike deadly\n"
              "terminal\n"
              "disk collected\n"
              "laserdisk collected\n"
              "lever on\n"
              "gate_lever on\n"
              "npc\n"
              "gate solid open\n"
              "disk_gate solid open\n"
              "laserdisk_gate solid open\n"
              "cannon\n"
              "arrow\n"
              "checkpoint on\n"
              "decoration\n");
}
