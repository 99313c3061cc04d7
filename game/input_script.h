// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input scripts: one input event a line, "STEP EVENT...", delivered before
// the logic of step STEP. --simulate replays them and --record writes them.
//
//   12 key down space            key up NAME (lower-case key names; "hash"
//                                for '#'; a key with no name by its number,
//                                two digits at least: "07", "300")
//   12 pad button down 0         pad button up N
//   12 pad axis 0 -0.75          axis deflection from -1 to 1
//   0 pad kind playstation       the pad's family from here on (xbox,
//                                playstation, nintendo, other): the prompts
//                                show its buttons; no input of its own
//   12 mouse down 1 640 360      mouse up BUTTON X Y (window pixels)
//   12 mouse move 700 380        carries the buttons held, relative motion
//   12 action 20 1               a mapped action delivered directly
//
// '#' starts a comment; blank lines are skipped.
#pragma once

#include <optional>
#include <vector>

#include "SDL.h"
#include "engine/platform/keys.h"
#include "engine/core/types.h"

// The latest step a script line may name: a year of play at 0.03 s a step,
// far below what step arithmetic could overflow.
constexpr long max_script_step = 1'000'000'000;

struct Script_Event {
    enum class Kind {
        key_down,
        key_up,
        pad_button_down,
        pad_button_up,
        pad_axis,
        mouse_down,
        mouse_up,
        mouse_move,
        action,
        pad_kind
    };
    long step = 0;
    Kind kind = Kind::key_down;
    int code = 0;      // key symbol, pad button or axis, mouse button, action, Pad_Kind
    float value = 0;   // axis deflection or action confidence
    int x = 0, y = 0;  // mouse position in window pixels
};

struct Script_Parse_Result {
    std::vector<Script_Event> events;
    int error_line = 0;  // 0 when the whole script parsed
    Varno::String error;
};

Script_Parse_Result parse_input_script(const Varno::String& text);

// The word a script names a pad family by ("xbox", "playstation", ...).
const char* pad_kind_word(int pad_kind);

// Key symbol for a lower-case key name ("a", "space", "left shift", "f5"),
// or a decimal key number; nullopt for anything else.
std::optional<int> key_for_name(const Varno::String& name);
// The lower-case name of a key symbol; empty for a key without one.
Varno::String name_for_key(int key);
// The key as a script writes it: its name, else its number with at least two
// digits ("07"), which key_for_name reads back as the same key; empty for a
// key no script can carry.
Varno::String script_key_name(int key);

// Turns script events into SDL events, keeping the mouse state that motion
// events carry (the buttons held, the previous pointer position).
class Script_Event_Builder {
public:
    // Actions become the user events of make_action_event.
    SDL_Event build(const Script_Event& event);

private:
    Uint8 buttons_held = 0;
    int last_x = 0, last_y = 0;
};

// A mapped action travels through the event queue as a user event, so it
// keeps its place among the other events of its step.
SDL_Event make_action_event(int action, float confidence);
// True, with the action and confidence, for such an event.
bool read_action_event(const SDL_Event& event, int& action, float& confidence);

// The script line for an SDL event arriving before `step`; nullopt for
// events a script does not carry.
std::optional<Varno::String> format_script_line(long step, const SDL_Event& event);
