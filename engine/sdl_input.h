// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input from SDL: the events of the open window and its key state.
#pragma once

#include "engine/input_backend.h"

namespace Varno {

class Sdl_Input : public Input_Backend {
public:
    std::vector<SDL_Event> take_events() override;
    bool key_held(int sdl_key) const override;
    bool uses_pads() const override { return true; }
    bool types_text() const override { return true; }
    void set_text_input(bool on) override;
};

}  // namespace Varno
