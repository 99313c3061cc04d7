// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing with pads as they come: each laid out as it reports itself to
// Linux, mapped the way SDL's list (or the player's file) maps it, plugged
// into a game in progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/input.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/audio/sound.h"
#include "entities/player.h"
#include "game/play_state.h"
#include "tests/virtual_pads.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {

// Raw layouts as the kernel's drivers give them. SDL's own list knows the
// Xbox pad by its vendor and product; the others come with the mapping line
// of such a pad, in the player's file.
const Virtual_Pad_Layout xbox{"Xbox 360 Controller", 0x045e, 0x028e, 6, 11, 1, false, "", {2, 5}};
const Virtual_Pad_Layout playstation{
    "DualSense Wireless Controller",
    0x054c,
    0x0ce6,
    6,
    13,
    1,
    false,
    "a:b0,b:b1,x:b3,y:b2,back:b8,guide:b10,start:b9,leftstick:b11,rightstick:b12,leftshoulder:b4,"
    "rightshoulder:b5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
    "lefttrigger:a2,righttrigger:a5,",
    {2, 5}};
const Virtual_Pad_Layout nintendo{
    "Pro Controller",
    0x057e,
    0x2009,
    4,
    13,
    1,
    false,
    "a:b0,b:b1,x:b3,y:b2,back:b8,guide:b10,start:b9,leftstick:b11,rightstick:b12,leftshoulder:b4,"
    "rightshoulder:b5,lefttrigger:b6,righttrigger:b7,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
    "leftx:a0,lefty:a1,rightx:a2,righty:a3,"};
// No mapping anywhere: a raw joystick, its hat the d-pad.
const Virtual_Pad_Layout hat_pad{"USB Gamepad", 0x0079, 0x0011, 2, 10, 1};

String floor_room(const String& name) {
    auto rows = grid(10, 6);
    rows[5] = String(10, '_');
    return room_xml(rows, entity_xml("door", 2, 3, {{"door_name", "in"}, {"height", "2"}}),
                    "<name>" + name + "</name>");
}

class Pad_Play_Test : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        write_room("room_start.xml", floor_room("room_start"));
        clear_played_sounds();
        config = dir / "config";
        std::filesystem::create_directories(config / "pelmora");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    void TearDown() override {
        pad.reset();
        Headless::reset();
        unsetenv("XDG_CONFIG_HOME");
        Scratch_Rooms::TearDown();
    }
    // Plugs the pad in (its mapping, if any, in the player's file) and
    // starts a game standing on the floor.
    void start_with(const Virtual_Pad_Layout& layout) {
        pad = std::make_unique<Virtual_Pad>(layout);
        ASSERT_TRUE(pad->plugged());
        if (*layout.mapping) std::ofstream(config / "pelmora" / "gamecontrollerdb.txt") << pad->mapping() << "\n";
        get_Joysticks().start_pads();
        state = std::make_shared<Play_State>();
        state->set_next_room("room_start", "in");
        get_Game().push_state(state);
        for (int i = 0; i < 20; ++i) step();
        clear_played_sounds();
    }
    void step() {
        pump_pads();
        Headless::advance_clock(0.03f);
        Headless::run_frame();
    }
    int jumps() const {
        int n = 0;
        for (const auto& s : played_sounds()) n += s.name.rfind("jump", 0) == 0;
        return n;
    }
    bool paused() const { return std::dynamic_pointer_cast<Popup_Menu_State>(get_Game().top()) != nullptr; }

    std::filesystem::path config;
    std::unique_ptr<Virtual_Pad> pad;
    std::shared_ptr<Play_State> state;
};

}  // namespace

TEST_F(Pad_Play_Test, XboxLayout) {
    start_with(xbox);
    EXPECT_EQ(last_input_device().pad, false);  // nothing pressed yet
    pad->set_button(0, true);                   // A
    step();
    EXPECT_EQ(jumps(), 1);
    EXPECT_TRUE(last_input_device().pad);
    EXPECT_EQ(last_input_device().pad_kind, Pad_Kind::xbox);
    pad->set_button(7, true);  // Start
    step();
    EXPECT_TRUE(paused());
}

TEST_F(Pad_Play_Test, PlayStationLayoutOptionsPausesAndR2OnlyJumps) {
    start_with(playstation);
    // R2 is a button (7) and an axis (5) at once; only the axis counts.
    pad->set_button(7, true);
    pad->set_axis(5, 32767);
    step();
    EXPECT_EQ(jumps(), 1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(last_input_device().pad_kind, Pad_Kind::playstation);
    pad->set_button(9, true);  // Options
    step();
    EXPECT_TRUE(paused());
}

TEST_F(Pad_Play_Test, NintendoLayoutRightStickAimsAndNeverJumps) {
    start_with(nintendo);
    for (const Sint16 x : {Sint16(0), Sint16(32767), Sint16(-32768), Sint16(0)}) {
        pad->set_axis(2, x);
        pad->set_axis(3, Sint16(-x / 2));
        step();
        // The aim as the play state has it (the player drops it off a ladder).
        EXPECT_NEAR(state->get_control_axes()[2], x / 32767.0f, 0.01f) << x;
        EXPECT_NEAR(state->get_control_axes()[3], x == 0 ? 0.0f : -x / 65534.0f, 0.01f) << x;
    }
    EXPECT_EQ(jumps(), 0);
    EXPECT_EQ(last_input_device().pad_kind, Pad_Kind::nintendo);
    pad->set_button(7, true);  // ZR, a digital trigger: jumps as triggers do
    step();
    EXPECT_EQ(jumps(), 1);
    pad->set_button(9, true);  // +
    step();
    EXPECT_TRUE(paused());
}

TEST_F(Pad_Play_Test, AHatForItsDpadWalks) {
    start_with(hat_pad);
    const float x0 = state->get_player()->get_position().x;
    pad->set_hat(0, SDL_HAT_RIGHT);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FLOAT_EQ(state->get_player()->move_x, 1.0f);
    EXPECT_GT(state->get_player()->get_position().x, x0 + 0.5f);
    pad->set_hat(0, SDL_HAT_CENTERED);
    step();
    EXPECT_FLOAT_EQ(state->get_player()->move_x, 0.0f);
    EXPECT_EQ(last_input_device().pad_kind, Pad_Kind::other);
}

TEST_F(Pad_Play_Test, UnpluggedDuringPlayPausesAndPluggedAgainPlays) {
    start_with(xbox);
    pad->unplug();
    step();
    EXPECT_TRUE(paused());
    get_Game().pop_state();  // the player resumes
    step();
    EXPECT_FALSE(paused());
    pad = std::make_unique<Virtual_Pad>(xbox);
    step();
    pad->set_button(0, true);
    step();
    EXPECT_EQ(jumps(), 1);
}
