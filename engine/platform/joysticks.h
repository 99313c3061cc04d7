// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads. Every pad plugged in, at start or later, is opened: through
// SDL's game controller mappings (SDL's own list, the player's
// gamecontrollerdb.txt in the game's config folder, SDL_GAMECONTROLLERCONFIG)
// where one knows it, else as a raw joystick. The states see one pad, number
// 0, in the game's numbering whatever the pad:
//   buttons 0 south (A, Cross, B on Nintendo's), 1 east, 2 west, 3 north,
//           4 left shoulder, 5 right shoulder, 6 Back / Share / -,
//           7 Start / Options / +, 8 left stick, 9 right stick, 10 guide,
//           11-14 d-pad up, down, left, right, 15 misc, 16-19 paddles,
//           20 touchpad;
//   axes    0/1 left stick x/y (the d-pad, while held, stands in for it),
//           2 and 5 the left and right triggers from 0 at rest to 32767,
//           4 right stick x, 3 right stick y.
// A raw joystick keeps its own button numbers and the common Linux axis
// layout; its first hat is the d-pad. Rumble goes through SDL's rumble call.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "SDL.h"
#include "engine/platform/input.h"
#include "engine/core/types.h"

namespace Varno {

// A pad's motors. strong and weak are 0 to 1; 0 and 0 stops.
class Rumble_Device {
public:
    virtual ~Rumble_Device() = default;
    // False when the device refused (it is then dropped).
    virtual bool rumble(float strong, float weak) = 0;
};

struct Vibration {
    int pad = -1;
    float left = 0, right = 0;
};

// The game's number of a controller button, and back; -1 when none.
int game_button(SDL_GameControllerButton button);
SDL_GameControllerButton controller_button(int game_button);
// SDL's name of a button in the game's numbering ("a", "start", "dpup"),
// as settings store pad bindings; empty for a number SDL has no name for.
String pad_button_name(int game_button);
// The button a stored name stands for; none for an unknown name.
std::optional<int> pad_button_from_name(const String& name);

class Joysticks {
public:
    Joysticks();
    ~Joysticks();
    Joysticks(const Joysticks&) = delete;
    Joysticks& operator=(const Joysticks&) = delete;

    // Pad 0 is any pad plugged in.
    bool is_xinput_connected(int pad);
    // Left is the strong (low) motor, right the weak one; each 0 to 1.
    void set_xinput_vibration(int pad, float left, float right);
    // What the motors were last given, after the rumble strength.
    const Vibration& get_last_vibration() const { return last_vibration; }
    // Scales every vibration, 0 (off) to 1 (as the game asks); the player's
    // setting.
    void set_rumble_strength(float strength) { rumble_strength = std::clamp(strength, 0.0f, 1.0f); }
    float get_rumble_strength() const { return rumble_strength; }

    // What an event from SDL becomes for the states, appended to `out`: pad
    // events in the game's numbering from pad 0, a pad unplugged as one
    // SDL_CONTROLLERDEVICEREMOVED, everything else as it came. The frame
    // loop sends every event through here before any state sees it.
    void translate(const SDL_Event& event, std::vector<SDL_Event>& out);
    // Opens pads SDL lists that are not open yet (those plugged in before
    // the pads were started).
    void poll();
    // Where both sticks are now, as axis events in the game's numbering
    // (none without a pad). Axis events only come when a stick moves, so a
    // state that was covered reads the sticks again with these.
    std::vector<SDL_Event> stick_events() const;
    // The pads open now.
    int pad_count() const { return int(pads.size()); }
    // The kind of the pad used last (or opened last); without a pad, the
    // kind a script said its pad events come from.
    Pad_Kind active_kind() const;
    void set_scripted_kind(Pad_Kind kind) { scripted_kind = kind; }
    String active_name() const;

    // Starts SDL's pads where the input has pads, once a first frame is
    // shown: reading SDL's mapping list and looking for devices is no part
    // of the wait for the window's first picture. Pads already plugged in
    // are found then.
    void frame_shown();
    // Starts SDL's pads now (tests start them under headless input to plug
    // in virtual pads).
    void start_pads();

    // Tests: a pretend pad (with an optional rumble device) instead of SDL's.
    void use_fake_pad(bool connected, std::unique_ptr<Rumble_Device> device = nullptr);

private:
    struct Pad;
    void open_pad(int device_index);
    void close_pad(SDL_JoystickID id);
    Pad* find(SDL_JoystickID id);
    void stick_or_dpad(Pad& pad, int axis, std::vector<SDL_Event>& out);
    Rumble_Device* active_rumble();

    std::vector<std::unique_ptr<Pad>> pads;
    SDL_JoystickID active = -1;
    bool fake = false;
    bool fake_connected = false;
    bool subsystem_up = false;
    bool tried = false;
    std::unique_ptr<Rumble_Device> fake_rumble;
    Vibration last_vibration;
    float rumble_strength = 1;
    Pad_Kind scripted_kind = Pad_Kind::other;
};

Joysticks& get_Joysticks();

// The player's mapping file: gamecontrollerdb.txt in the game's config
// folder (File_Ops::player_dir); empty when no folder is known or player
// folders are off.
String user_pad_mapping_path();
// Raw joysticks: a raw axis number to the game's.
int standard_axis(int raw_axis);
// A raw trigger's value (-32768 at rest to 32767 pressed) to 0..32767.
Sint16 trigger_value(Sint16 raw);
// The kind of a pad by its USB vendor.
Pad_Kind pad_kind_for_vendor(Uint16 vendor);

}  // namespace Varno
