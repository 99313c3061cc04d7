// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Problems the engine and the game report and carry on from (a missing
// texture, a bad settings line): printed to standard error with the game's
// name; a headless engine also keeps them for tests (Headless::warnings).
#pragma once

#include "engine/core/types.h"

namespace Varno {

void warn(const String& message);
// `text` on one line for a message: every control byte, line ends included,
// as \xHH (a name or an argument can hold any of them).
String printable(const String& text);
// The same, once per message for the current engine.
void warn_once(const String& message);

}  // namespace Varno
