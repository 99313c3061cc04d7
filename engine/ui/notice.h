// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A short line over whatever the game shows, for a few seconds: for what
// went wrong where no screen of the game could say so (settings that could
// not be written). Standard error has the whole story; this is the hint.
#pragma once

#include "engine/core/types.h"

namespace Varno {

constexpr double notice_seconds = 5.0;

void show_notice(const String& text);
// The line showing now; "" once its time is up.
String current_notice();
// Over the frame the state drew, in window pixels; the game loop calls it.
void draw_notice();

}  // namespace Varno
