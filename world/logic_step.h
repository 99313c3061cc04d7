// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The length of one logic step, for the game's logic: it is the engine's
// fixed step (engine/core/fixed_step.h), where it is defined.
#pragma once

#include "engine/core/fixed_step.h"

using Varno::logic_step_seconds;
