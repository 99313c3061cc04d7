// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures that name the player's controls in room texts and prompts, for
// the device used last: a key cap with the key's name for the keyboard, the
// pad's own button for a pad (Xbox letters, PlayStation shapes, Nintendo
// letters by position, plain marked positions for other pads), a labelled
// pad button for its shoulders and small buttons, and a stick for walking,
// climbing and aiming.
#pragma once

#include <vector>

#include "engine/platform/input.h"
#include "engine/ui/text_box.h"
#include "game/controls.h"

// The pieces a placeholder ("jump", "walk", ...) stands for; false for a name
// that is no control, or one with nothing bound on that device.
bool control_pieces(const Varno::String& id, const Controls& controls, const Varno::Input_Device& device,
                    std::vector<Varno::Text_Piece>& out);
// A key's cap; the game's first use key, E, has a picture of its own.
Varno::Text_Piece key_picture(int key);
// A pad button (engine/platform/joysticks.h numbering) as a pad of that kind shows it.
Varno::Text_Piece pad_button_picture(int button, Varno::Pad_Kind kind);
// The use control's picture for the device (the first pad button bound, the
// last key: the ones the texts name).
Varno::Text_Piece use_control_picture(const Controls& controls, const Varno::Input_Device& device);
