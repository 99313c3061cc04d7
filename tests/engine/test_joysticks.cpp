// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pads: SDL's mappings and raw joysticks to the game's numbering, names
// kept in settings, hot-plugging, and rumble through a fake device and SDL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/input.h"
#include "engine/platform/joysticks.h"
#include "tests/sdl_events.h"
#include "tests/virtual_pads.h"

using namespace Varno;

namespace {

// Each request goes into a vector the test owns, because the device itself is handed over to the
// pads by unique_ptr. A refused request is logged before false is returned, so a refusal still
// counts as one entry.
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

// Records what reaches the top state.
struct Pad_Log : Gamestate_Base {
    std::vector<SDL_Event> events;
    void on_event(const SDL_Event& e) override { events.push_back(e); }
    // The last value of a game axis, or `none`.
    int axis(int number, int none = -99999) const {
        // Later events overwrite earlier ones, so the whole log is walked and the newest value
        // wins. The default of -99999 lies outside SDL's 16-bit axis range and can't be mistaken
        // for a real position.
        int v = none;
        for (const SDL_Event& e : events)
            if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis == number) v = e.jaxis.value;
        return v;
    }
    int presses(int button) const {
        int n = 0;
        // Each comparison adds 0 or 1. Only presses count, not releases, and the log is never
        // cleared, so the total runs from the start of the test.
        for (const SDL_Event& e : events) n += e.type == SDL_JOYBUTTONDOWN && e.jbutton.button == button;
        return n;
    }
};

class Pads_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable();
        log = std::make_shared<Pad_Log>();
        get_Game().push_state(log);
    }
    void TearDown() override { Headless::reset(); }
    // Pads are pumped before the frame runs, so a change made to a virtual pad before this call
    // can be in the log after it. Tests call it between changing a pad and checking the log.
    void step() {
        pump_pads();
        Headless::run_frame();
    }
    std::shared_ptr<Pad_Log> log;
};

}  // namespace

TEST(Joysticks_Test, ButtonNamesAndRawNumbers) {
    struct Case {
        int game;
        const char* name;
    } cases[] = {{0, "a"},     {1, "b"},      {3, "y"},     {4, "leftshoulder"}, {6, "back"},
                 {7, "start"}, {10, "guide"}, {11, "dpup"}, {14, "dpright"},     {20, "touchpad"}};
    for (const Case& c : cases) {
        EXPECT_EQ(pad_button_name(c.game), c.name);
        // The fallback of -1 matches no game number, so a name that isn't found fails the
        // comparison instead of reading an empty optional.
        EXPECT_EQ(pad_button_from_name(c.name).value_or(-1), c.game) << c.name;
    }
    // 21 is one past the touchpad's 20. Out of range gives an empty name, and an unknown name
    // gives an empty optional.
    EXPECT_EQ(pad_button_name(21), "");
    EXPECT_FALSE(pad_button_from_name("jump"));
    // Raw joysticks: the right stick's numbers swap; triggers rest at 0.
    EXPECT_EQ(standard_axis(3), 4);
    EXPECT_EQ(standard_axis(4), 3);
    EXPECT_EQ(standard_axis(0), 0);
    // The raw range -32768..32767 is squeezed into 0..32767: the lowest value becomes 0 and the
    // highest stays as it is.
    EXPECT_EQ(trigger_value(-32768), 0);
    EXPECT_EQ(trigger_value(32767), 32767);
    EXPECT_EQ(pad_kind_for_vendor(0x054c), Pad_Kind::playstation);
    EXPECT_EQ(pad_kind_for_vendor(0x1234), Pad_Kind::other);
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
    // Four calls leave two entries: the first, with 2.0 clamped to 1.0, and the final stop. The
    // call for pad 1 in between must not reach pad 0's device.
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
    // The first call is logged and refused, and the second never reaches the device. Its 0.2 is
    // still remembered as the last vibration, so callers see no difference.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FLOAT_EQ(pad.get_last_vibration().left, 0.2f);

    pad.use_fake_pad(false);
    EXPECT_FALSE(pad.is_xinput_connected(0));
    pad.set_xinput_vibration(0, 1, 1);  // no pad: nothing happens
}

TEST_F(Pads_Test, UnmappedPadIsARawJoystickWithItsHatAsTheDpad) {
    Virtual_Pad raw({"Generic USB Joystick", 0x0079, 0x0006, 6, 10, 1});
    get_Joysticks().start_pads();
    step();
    ASSERT_EQ(get_Joysticks().pad_count(), 1);
    raw.set_axis(2, 32767);  // a trigger, fully in
    raw.set_axis(3, 1000);   // right stick x
    raw.set_button(7, true);
    raw.set_hat(0, SDL_HAT_LEFT);
    step();
    EXPECT_EQ(log->axis(2), 32767);
    // Raw axis 3 arrives as game axis 4, the swap that standard_axis makes.
    EXPECT_EQ(log->axis(4), 1000);
    EXPECT_EQ(log->presses(7), 1);
    EXPECT_EQ(log->presses(13), 1);   // d-pad left
    EXPECT_EQ(log->axis(0), -32767);  // and the left stick with it
    raw.set_hat(0, SDL_HAT_CENTERED);
    step();
    // Centring the hat must send the stick back to 0, or the direction would stay held after the
    // d-pad is let go.
    EXPECT_EQ(log->axis(0), 0);
    EXPECT_TRUE(last_input_device().pad);
    EXPECT_EQ(last_input_device().name, "Generic USB Joystick");
    for (const SDL_Event& e : log->events) {
        if (e.type == SDL_JOYAXISMOTION || e.type == SDL_JOYBUTTONDOWN) {
            // SDL's axis and button events both keep the device number at the same place, so
            // reading it through jaxis works for either type.
            EXPECT_EQ(e.jaxis.which, 0);
        }
    }
}

TEST_F(Pads_Test, UserMappingFileAndRumbleWithTheStrengthSetting) {
    // A pad SDL has no mapping for, mapped by the player's own file.
    Virtual_Pad pad(
        {"Odd Pad", 0x1234, 0x5678, 4, 6, 0, false, "a:b5,b:b4,start:b0,leftx:a1,lefty:a0,rightx:a2,righty:a3,"});
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelmora_pads_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "pelmora");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before start_pads looks for it.
    std::ofstream(dir / "pelmora" / "gamecontrollerdb.txt") << "# mine\n" << pad.mapping() << "\n";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    get_Joysticks().start_pads();
    // A variable that was unset is removed again, not left empty. Both this and deleting the
    // folder can come before the first step because start_pads has read the file by then.
    old ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
    step();
    pad.set_button(5, true);  // south by the mapping
    pad.set_button(0, true);  // start
    pad.set_axis(1, -20000);  // left x by the mapping
    step();
    EXPECT_EQ(log->presses(0), 1);
    EXPECT_EQ(log->presses(7), 1);
    // Raw button 5 is now game button 0 only; its raw number must not come through as well.
    EXPECT_EQ(log->presses(5), 0);
    EXPECT_EQ(log->axis(0), -20000);

    get_Joysticks().set_rumble_strength(0.5f);
    get_Joysticks().set_xinput_vibration(0, 1.0f, 0.5f);
    ASSERT_EQ(pad.rumbles.size(), 1u);
    // With a full scale of 0xFFFF, 1.0 x 0.5 gives 32767.5 and 0.5 x 0.5 gives 16383.75. Both are
    // cut down, not rounded, to 0x7FFF and 0x3FFF.
    EXPECT_EQ(pad.rumbles[0].first, 0x7FFF);
    EXPECT_EQ(pad.rumbles[0].second, 0x3FFF);
}

// A headless mode shuts the player's folders off: the player's own
// mapping file is then neither looked for nor read.
TEST_F(Pads_Test, NoUserMappingWhilePlayerFoldersAreOff) {
    Virtual_Pad pad({"Odd Pad", 0x1234, 0x5678, 4, 6, 0, false, "a:b5,b:b4,start:b0,leftx:a1,lefty:a0,"});
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelmora_pads_off_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "pelmora");
    std::ofstream(dir / "pelmora" / "gamecontrollerdb.txt") << pad.mapping() << "\n";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // Asked first with the folders on, to show that the environment does lead to the file. The
    // empty answer below is then due to the guard alone.
    const std::string on = user_pad_mapping_path();
    String off;
    {
        // The guard lasts until the closing brace, so start_pads has to run inside this block for
        // the test to mean anything.
        const File_Ops::Player_Folders_Off folders_off;
        off = user_pad_mapping_path();
        get_Joysticks().start_pads();
    }
    old ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(on, (dir / "pelmora" / "gamecontrollerdb.txt").string());
    EXPECT_EQ(off, "");
    step();
    pad.set_button(5, true);
    step();
    EXPECT_EQ(log->presses(0), 0);  // not south: the mapping was not read
    EXPECT_EQ(log->presses(5), 1);
}

TEST_F(Pads_Test, PadsComeAndGoAtAnyTime) {
    get_Joysticks().start_pads();
    step();
    EXPECT_FALSE(get_Joysticks().is_xinput_connected(0));
    auto pad = std::make_unique<Virtual_Pad>(Virtual_Pad_Layout{"Pad One", 0x045e, 0x028e, 6, 15, 0, true});
    step();
    EXPECT_TRUE(get_Joysticks().is_xinput_connected(0));
    pad->unplug();
    step();
    EXPECT_FALSE(get_Joysticks().is_xinput_connected(0));
    int removed = 0;
    for (const SDL_Event& e : log->events) removed += e.type == SDL_CONTROLLERDEVICEREMOVED;
    EXPECT_EQ(removed, 1);
    // Plugged in again, it works again.
    pad = std::make_unique<Virtual_Pad>(Virtual_Pad_Layout{"Pad One", 0x045e, 0x028e, 6, 15, 0, true});
    step();
    pad->set_button(SDL_CONTROLLER_BUTTON_START, true);
    step();
    // The log holds the game's numbers, not SDL's: SDL's start button is 6, the game's is 7.
    EXPECT_EQ(log->presses(7), 1);
    EXPECT_EQ(last_input_device().pad_kind, Pad_Kind::xbox);
}
