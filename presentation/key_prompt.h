// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture that names the use key over triggers and on the terminal's
// mark: the key cap of the game's first binding ("action_button", an E), or
// a blank cap with the name of the key the player has bound instead.
#pragma once

#include "engine/types.h"

// The name of the use key as the player has it; "E" until told otherwise.
void set_use_key_label(const Varno::String& label);
const Varno::String& use_key_label();

// How wide the cap is drawn at a height.
float use_key_width(float side);
// The cap over the box (ul)-(lr) of the current 2D view, at an opacity. A
// longer name widens the cap to the right of ul; returns its right edge.
float render_use_key(const Varno::Point2f& ul, const Varno::Point2f& lr, float opacity);
