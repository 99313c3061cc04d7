// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the menus' texts fit, in the language of the moment: the title,
// the pause menu, the video settings, the controls, the assists and the
// ending screen are
// built (headless) and every widget must lie inside its screen, every button
// label must stay legible after it is drawn smaller to fit, and every text
// box's wrapped lines must stay inside the box.
#pragma once

#include <vector>

#include "engine/core/types.h"

namespace Varno {
class Widget;
class Widget_Gamestate;
}  // namespace Varno

// A label drawn lower than this, in units of the 800 x 600 screen (pixels of
// the smallest window), is too small to read.
constexpr float min_label_height = 12;

// Problems of one screen, each naming `screen` and the text; `leave_out` is
// a widget that is no text to read (the title's name, drawn as a picture).
std::vector<Varno::String> screen_fit_problems(const Varno::String& screen, Varno::Widget_Gamestate& state,
                                               const Varno::Widget* leave_out = nullptr);
// Every menu's, in the current language.
std::vector<Varno::String> interface_fit_problems();
