// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pad: axis renumbering, trigger range, and rumble through a fake device.
#include <gtest/gtest.h>

#include "engine/headless.h"
#include "engine/joysticks.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

struct Fake_Rumble : Rumble_Device {
    std::vector<std::pair<float, float>>* log;
    bool refuse = false;
    explicit Fake_Rumble(std::vector<std::pair<float, float>>* log_, bool refuse_ = false)
        : log(log_), refuse(refuse_) {}
    bool rumble(float strong, float weak) override {
        log->push_back({strong, weak});
        return !refuse;
    }
};

}  // namespace

TEST(Joysticks_Test, RawAxesBecomeTheStandardLayout) {
    struct Case {
        Uint8 raw;
        Sint16 value;
        Uint8 axis;
        Sint16 mapped;
    };
    const Case cases[] = {
        {0, -32768, 0, -32768}, {1, 1234, 1, 1234},  // left stick untouched
        {3, 500, 4, 500},       {4, -500, 3, -500},  // right stick x and y swap numbers
        {2, -32768, 2, 0},      {2, 32767, 2, 32767}, {5, 0, 5, 16384},  // triggers 0 at rest
    };
    Joysticks& pad = get_Joysticks();
    pad.use_fake_pad(true, nullptr);  // a connected pad reporting raw numbers
    for (const Case& c : cases) {
        SDL_Event e = axis_event(c.raw, c.value);
        pad.filter_event(e);
        EXPECT_EQ(e.jaxis.axis, c.axis) << int(c.raw);
        EXPECT_EQ(e.jaxis.value, c.mapped) << int(c.raw);
    }
    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    button.jbutton.button = 3;
    pad.filter_event(button);
    EXPECT_EQ(button.jbutton.button, 3);
}

TEST(Joysticks_Test, VibrationReachesTheDeviceOncePerChange) {
    Headless::enable();
    std::vector<std::pair<float, float>> log;
    Joysticks& pad = get_Joysticks();
    pad.use_fake_pad(true, std::make_unique<Fake_Rumble>(&log));
    EXPECT_TRUE(pad.is_xinput_connected(0));
    EXPECT_FALSE(pad.is_xinput_connected(1));

    pad.set_xinput_vibration(0, 0.5f, 2.0f);
    pad.set_xinput_vibration(0, 0.5f, 1.0f);  // the same after clamping: not sent again
    pad.set_xinput_vibration(1, 0.3f, 0.3f);  // another pad: recorded, not sent
    pad.set_xinput_vibration(0, 0, 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::make_pair(0.5f, 1.0f));
    EXPECT_EQ(log[1], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(pad.get_last_vibration().left, 0);
}

TEST(Joysticks_Test, RefusingDeviceIsDroppedAndPlayGoesOn) {
    Headless::enable();
    std::vector<std::pair<float, float>> log;
    Joysticks& pad = get_Joysticks();
    pad.use_fake_pad(true, std::make_unique<Fake_Rumble>(&log, true));
    pad.set_xinput_vibration(0, 1, 1);
    pad.set_xinput_vibration(0, 0.2f, 0.2f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FLOAT_EQ(pad.get_last_vibration().left, 0.2f);

    pad.use_fake_pad(false);
    EXPECT_FALSE(pad.is_xinput_connected(0));
    pad.set_xinput_vibration(0, 1, 1);  // no pad: nothing happens
}

TEST(Joysticks_Test, NoMatchingEventDeviceMeansNoRumble) {
    EXPECT_EQ(open_linux_rumble(""), nullptr);
    EXPECT_EQ(open_linux_rumble("No Such Pad 12345"), nullptr);
}
