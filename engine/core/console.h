// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's console: lines go to standard output.
#pragma once

#include "engine/core/types.h"

namespace Varno {

// Prints the line (flushed); a headless run also keeps it (headless.h).
void write_to_console(const String& line);
// Off: lines are only kept (headless), not printed; for tools that report
// the lines in their own words.
void set_console_echo(bool on);

}  // namespace Varno
