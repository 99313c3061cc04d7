// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The length of one logic step. The game's logic runs in fixed steps of it
// whatever the frame rate: the play state and the title's background room
// step by it, and what counts time per step (the star field's turn, the
// player's ladder cooldown) counts in it.
#pragma once

constexpr float logic_step_seconds = 0.03f;
