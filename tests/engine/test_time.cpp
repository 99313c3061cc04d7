// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/chronometer.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"

using namespace Varno;

TEST(Chronometer, CountsOnlyRunningTimeOfTheManualClock) {
    Headless::enable();
    Chronometer<Time> clock;
    Headless::advance_clock(5);
    // The 5 s that passed before the first start do not count.
    EXPECT_EQ(clock.seconds(), 0);
    clock.start();
    Headless::advance_clock(0.5f);
    EXPECT_FLOAT_EQ(clock.seconds(), 0.5f);
    clock.stop();
    Headless::advance_clock(10);  // covered: no time passes for it
    EXPECT_FLOAT_EQ(clock.seconds(), 0.5f);
    clock.start();
    clock.start();  // starting twice changes nothing
    Headless::advance_clock(0.25f);
    // 0.5 from the first run and 0.25 from the second; the 10 s in between are left out, and the
    // repeated start neither resets nor doubles anything.
    EXPECT_FLOAT_EQ(clock.seconds(), 0.75f);
}

TEST(Random, RangesAndRepeatability) {
    Random a(1234), b(1234), c(99);
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        const float lt = a.frand_lt();
        EXPECT_GE(lt, 0.0f);
        EXPECT_LT(lt, 1.0f);
        EXPECT_EQ(lt, b.frand_lt());
        const float lte = a.frand_lte();
        EXPECT_GE(lte, 0.0f);
        EXPECT_LE(lte, 1.0f);
        // Drawn only to keep b in step with a, which has just drawn its own; without it the
        // comparisons that follow would be off by one.
        b.frand_lte();
        const int r = a.rand();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
        EXPECT_EQ(r, b.rand());
        // Once one difference is seen, c is no longer drawn from; a single one is enough.
        differs = differs || c.rand() != r;
    }
    EXPECT_TRUE(differs);
}
