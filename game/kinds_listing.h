// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora --kinds: one line per placeable kind, in the factory's order, for
// tools that need to know the kinds (the room checker):
//
//   NAME [solid] [deadly] [STATE...]
//
// "solid" and "deadly" when the kind's default instance is; then the states
// the simulation trace reports for it ("open", "on", "collected").
#pragma once

#include "engine/core/types.h"

Varno::String kinds_listing();
int run_kinds(int argc, char** argv);
