// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture that names the use control over triggers and on the
// terminal's mark: for the keyboard the cap of the key bound to use (the
// game's first binding, an E, is its own picture "action_button"); for a pad
// the picture of the pad's own button. The play state says which.
#pragma once

#include "engine/ui/text_box.h"
#include "engine/core/types.h"

// The use control's picture as the player has it; the E cap until told otherwise.
void set_use_picture(const Varno::Text_Piece& picture);
const Varno::Text_Piece& use_picture();

// How wide the picture is drawn at a height.
float use_key_width(float side);
// The picture over the box (ul)-(lr) of the current 2D view, at an opacity.
// A longer label widens it to the right of ul; returns its right edge.
float render_use_key(const Varno::Point2f& ul, const Varno::Point2f& lr, float opacity);
