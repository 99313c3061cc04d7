// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's controls: for each play action and editor key the keys and
// pad buttons bound to it, the stick dead zone and the rumble strength. The
// defaults are the game's first bindings; changes are kept with the
// settings by SDL's names ("key_jump Space", "pad_jump a rightshoulder
// leftshoulder"; files of the older numbered form are read too) and applied
// at start-up.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/settings.h"
#include "engine/core/types.h"
#include "engine/platform/input.h"

struct Control {
    const char* id;     // the name in the settings file, after "key_" / "pad_"
    const char* label;  // as the controls screen shows it
    int action;
    std::vector<int> keys;
    std::vector<int> buttons;
    // Walking and climbing on the pad is the left stick, aiming the right
    // one; no button to change.
    bool stick = false;
};

struct Controls {
    std::vector<Control> rows;
    float dead_zone = 0;
    float rumble = 1;  // 0 to 1

    const Control* find(int action) const;
    // Row index of an action, or rows.size() when none.
    std::size_t index_of(int action) const;
};

// The game's first bindings, dead zone and full rumble.
Controls default_controls();
// The settings' controls; whatever they cannot give (an unknown name, a
// bad code) is the default, with a warning naming the file.
Controls controls_from(const Varno::Settings& settings, const Varno::String& origin = "settings");
void write_controls(const Controls& controls, Varno::Settings& settings);
// The controls of the settings file, and storing them there.
Controls load_controls();
bool save_controls(const Controls& controls);
// The same keys, pad buttons and dead zone for every action.
bool same_bindings(const Controls& a, const Controls& b);
// Puts the dead zone and rumble into the engine.
void apply_controls(const Controls& controls);

// Walking and climbing share their keys with the editor's nudges: editor
// mode decides which one a key does. Every other pair of actions must not.
bool may_share_inputs(int action_a, int action_b);
// Rows other than `row` that take one of its keys or buttons and may not.
std::vector<std::size_t> conflicting_rows(const Controls& controls, std::size_t row);

// Binds a key or pad button to a row alone. A row that had it and may not
// share it gets the row's old one in exchange (or loses it). Returns what
// happened, for the screen to say; refuses keys kept for the game itself
// (Escape but for Pause, F12) with a reason and no change.
struct Rebind_Result {
    bool changed = false;
    Varno::String notice;
};
Rebind_Result rebind_key(Controls& controls, std::size_t row, int key);
// The notice names buttons as the pad of that family prints them.
Rebind_Result rebind_button(Controls& controls, std::size_t row, int button,
                            Varno::Pad_Kind kind = Varno::Pad_Kind::other);

// Room texts name actions, not keys: "[jump]" (a row's id in brackets)
// becomes the key bound to it ("Space", or "K" once rebound; of several the
// last, the one the prompts show), or with
// `pad` its first pad button (or its stick). A name that is no row, and a
// row with nothing bound, stay as written. "[walk]" and "[climb]" name both
// keys of the pair ("A and D"), or on a pad the stick once; "[aim_turn]" is
// what turns the aim on a ladder: the climbing keys, or the aiming stick.
Varno::String fill_in_controls(const Varno::String& text, const Controls& controls, bool pad = false);
// Whether a text names a control by placeholder.
bool names_controls(const Varno::String& text);

// "Space", "A", "F5", "Left"; "key 300" for a key without a name.
Varno::String key_label(int key);
// A pad button by the name its family prints on it: "A", "LB", "Start" on a
// pad of no known family, "×" and "L1" on a PlayStation pad, "B" for the
// bottom face button of a Nintendo pad; "button 12" beyond the named ones.
Varno::String button_label(int button, Varno::Pad_Kind kind = Varno::Pad_Kind::other);
// "A / X", or "none".
Varno::String keys_label(const std::vector<int>& keys);
Varno::String buttons_label(const Control& control, Varno::Pad_Kind kind = Varno::Pad_Kind::other);
