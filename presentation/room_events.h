// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and the pad's side of a room's events: every sound played, in
// order, and every rumble given to the first pad. The play state hands them
// here after each step; what the view shows of them is the play state's.
#pragma once

#include "world/step_events.h"

void play_room_events(const Step_Events& events);
