// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The instructions screen the title template is built with. The title screen
// takes its button away, so this state is never shown; it only has to exist.
#pragma once

#include "engine/core/gamestate.h"

class Instructions_State : public Varno::Gamestate_Base {
public:
    Instructions_State() = default;
    // Should it ever be pushed, it gets out of the way at once.
    void perform_logic() override;
};
