// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/instructions_state.h"

#include "engine/core/game.h"

void Instructions_State::perform_logic() {
    if (Varno::get_Game().top().get() == this) Varno::get_Game().pop_state();
}
