// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Frame pacing against a simulated display: a swap that waits for the
// refresh or returns at once, frames of a given cost.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/frame_pacer.h"

using namespace Varno;

namespace {

struct Display {
    double rate = 60;      // the refresh the screen really has
    double reported = 60;  // what the pacer is told (0: unknown)
    bool vsync = false;    // the swap waits for the next refresh
    double swap_cost = 0.0005;
};

struct Pacing {
    double fps = 0;    // frames shown per second, over the measured span
    double slept = 0;  // seconds asked to sleep, over the measured span
};

// Runs frames of `work` seconds for `seconds`; measures the part after `from`.
// `vsync_toggle_at` (when >= 0) turns the display's vsync on or off at that time.
Pacing simulate(Frame_Pacer& pacer, Display display, double work, double seconds, double from = 3,
                double vsync_toggle_at = -1) {
    pacer.set_display_rate(display.reported);
    pacer.restart();
    Pacing run;
    int frames = 0;
    bool toggled = false;
    for (double t = 0; t < seconds;) {
        if (!toggled && vsync_toggle_at >= 0 && t >= vsync_toggle_at) {
            display.vsync = !display.vsync;
            toggled = true;
        }
        const double swap_start = t + work;
        double swap_end = swap_start + display.swap_cost;
        if (display.vsync) swap_end = std::ceil(swap_end * display.rate) / display.rate;
        const double rest = pacer.frame_shown(swap_start, swap_end);
        EXPECT_GE(rest, 0);
        if (swap_end >= from) {
            ++frames;
            run.slept += rest;
        }
        t = swap_end + rest;
    }
    run.fps = frames / (seconds - from);
    return run;
}

}  // namespace

TEST(Frame_Pacer_Test, FramesComeAtTheRateWhetherOrNotTheSwapWaits) {
    struct Case {
        const char* what;
        Display display;
        Frame_Limit limit;
        double work;
        double fps;
        bool sleeps;
    };
    const Case cases[] = {
        {"vsync paces, nothing sleeps", {60, 60, true}, Frame_Limit::display, 0.004, 60, false},
        {"vsync at an unknown rate", {60, 0, true}, Frame_Limit::display, 0.004, 60, false},
        {"no vsync: slept to the display rate", {60, 60, false}, Frame_Limit::display, 0.004, 60, true},
        {"no vsync at an unknown rate: 60", {75, 0, false}, Frame_Limit::display, 0.004, 60, true},
        {"no vsync at 144 Hz", {144, 144, false}, Frame_Limit::display, 0.002, 144, true},
        {"limit 30 without vsync", {60, 60, false}, Frame_Limit::fps30, 0.004, 30, true},
        {"limit 120 without vsync", {60, 60, false}, Frame_Limit::fps120, 0.004, 120, true},
        {"limit 30 with vsync at 60", {60, 60, true}, Frame_Limit::fps30, 0.004, 30, true},
        {"limit 120 with vsync at 60: the display's 60", {60, 60, true}, Frame_Limit::fps120, 0.004, 60, false},
        {"limit off: as fast as frames go", {60, 60, false}, Frame_Limit::off, 0.0045, 200, false},
        {"frames slower than the rate: never slept", {60, 60, false}, Frame_Limit::display, 0.025, 1 / 0.0255, false},
    };
    for (const Case& c : cases) {
        Frame_Pacer pacer;
        pacer.set_limit(c.limit);
        const Pacing run = simulate(pacer, c.display, c.work, 12);
        EXPECT_NEAR(run.fps, c.fps, c.fps * 0.03) << c.what;
        EXPECT_EQ(run.slept > 0.5, c.sleeps) << c.what << ": slept " << run.slept << " s";
    }
}

TEST(Frame_Pacer_Test, FollowsTheSwapWhenItStartsOrStopsWaitingWhileRunning) {
    struct Case {
        const char* what;
        bool vsync_at_start;
        bool paces_at_end;
    };
    const Case cases[] = {
        {"vsync stops working", true, false},
        {"vsync starts working", false, true},
    };
    for (const Case& c : cases) {
        Frame_Pacer pacer;
        Display display{60, 60, c.vsync_at_start};
        // The change at 4 s; measured from 16 s, after the next look at the swap.
        const Pacing run = simulate(pacer, display, 0.003, 24, 16, 4);
        EXPECT_NEAR(run.fps, 60, 2) << c.what;
        EXPECT_EQ(pacer.swap_paces(), c.paces_at_end) << c.what;
        EXPECT_EQ(run.slept > 1, !c.paces_at_end) << c.what;
    }
}

TEST(Frame_Pacer_Test, LimitsReadAndCycleAsTheSettingsNameThem) {
    const Frame_Limit all[] = {Frame_Limit::display, Frame_Limit::fps30, Frame_Limit::fps60, Frame_Limit::fps120,
                               Frame_Limit::off};
    for (const Frame_Limit limit : all) {
        Frame_Limit back = Frame_Limit::fps60;
        EXPECT_TRUE(parse_frame_limit(frame_limit_word(limit), back));
        EXPECT_EQ(back, limit);
    }
    Frame_Limit untouched = Frame_Limit::fps30;
    for (const char* bad : {"", "75", "Display", "0"}) EXPECT_FALSE(parse_frame_limit(bad, untouched)) << bad;
    EXPECT_EQ(untouched, Frame_Limit::fps30);

    Frame_Limit limit = Frame_Limit::display;
    for (int i = 0; i < 5; ++i) limit = next_frame_limit(limit);
    EXPECT_EQ(limit, Frame_Limit::display);
    EXPECT_EQ(frame_limit_label(Frame_Limit::display), "display rate");
}
