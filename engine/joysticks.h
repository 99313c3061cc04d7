// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game pad: the first SDL joystick, numbered like a standard pad
// (buttons 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 7 Start; axes 0/1 left stick,
// 2 and 5 the triggers from 0 at rest to 1 pressed, 4 right stick x, 3 right
// stick y), and its two rumble motors through Linux force feedback. A pad
// plugged in later is found by a re-scan every couple of seconds.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "SDL.h"
#include "engine/types.h"

namespace Varno {

// A force-feedback device. strong and weak are 0 to 1; 0 and 0 stops.
class Rumble_Device {
public:
    virtual ~Rumble_Device() = default;
    // False when the device refused (it is then dropped).
    virtual bool rumble(float strong, float weak) = 0;
};

// The pad's /dev/input/event* device whose name matches pad_name, if it
// can be opened for writing and does FF_RUMBLE; empty otherwise.
std::unique_ptr<Rumble_Device> open_linux_rumble(const String& pad_name);

struct Vibration {
    int pad = -1;
    float left = 0, right = 0;
};

class Joysticks {
public:
    Joysticks();
    ~Joysticks();

    // Pad 0 is the only pad the game uses.
    bool is_xinput_connected(int pad);
    // Left is the strong (low) motor, right the weak one; each 0 to 1.
    void set_xinput_vibration(int pad, float left, float right);
    // What the motors were last given, after the rumble strength.
    const Vibration& get_last_vibration() const { return last_vibration; }
    // Scales every vibration, 0 (off) to 1 (as the game asks); the player's
    // setting.
    void set_rumble_strength(float strength) { rumble_strength = std::clamp(strength, 0.0f, 1.0f); }
    float get_rumble_strength() const { return rumble_strength; }

    // Renumbers a raw SDL pad event to the standard layout, in place. The
    // frame loop calls it for every event before any state sees it.
    void filter_event(SDL_Event& event) const;
    // Re-scans for a pad when none is open (at most every rescan_seconds).
    void poll();
    // Where both sticks of pad 0 are now, as axis events in the game's
    // numbering (none without a pad). Axis events only come when a stick
    // moves, so a state that was covered reads the sticks again with these.
    std::vector<SDL_Event> stick_events() const;

    // Tests: a pretend pad (with an optional rumble device) instead of SDL's.
    void use_fake_pad(bool connected, std::unique_ptr<Rumble_Device> device = nullptr);
    // Tests: how raw axes map; true when the pad uses the xpad numbering.
    void set_xpad_layout(bool on) { xpad_layout = on; }

private:
    void open_first_pad();
    void close_pad();

    SDL_Joystick* joystick = nullptr;
    bool fake = false;
    bool fake_connected = false;
    bool xpad_layout = true;
    bool subsystem_up = false;
    Uint32 last_scan = 0;
    std::unique_ptr<Rumble_Device> rumble;
    Vibration last_vibration;
    float rumble_strength = 1;
};

Joysticks& get_Joysticks();

// Pure mapping used by filter_event: a raw axis number to the game's.
int standard_axis(int raw_axis);
// A trigger's raw value (-32768 at rest to 32767 pressed) to 0..32767.
Sint16 trigger_value(Sint16 raw);

}  // namespace Varno
