// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input from SDL: the events of the open window and its key state.
#pragma once

#include "engine/platform/input_backend.h"
#include "engine/core/types.h"

namespace Varno {

// Whether the pointer really moved. When the window changes under a pointer
// that stands still on the desktop (into or out of fullscreen, a window
// made anew, moved or resized), SDL reports motion to the pointer's new
// place in the window; that is no choice of the player's, and a menu must
// keep the choice made with the keys. So for a while after a window change
// motion is passed on only once the pointer's desktop position changes.
class Pointer_Watch {
public:
    static constexpr int settle_batches = 60;  // about a second of frames
    // One batch of events: whether the window changed in it, and where the
    // pointer is on the desktop now. True when its motion is passed on.
    bool passes_motion(bool window_changed, const Point2i& desktop);

private:
    int batches_since_change = settle_batches;
    bool known = false;
    Point2i last;
};

class Sdl_Input : public Input_Backend {
public:
    std::vector<SDL_Event> take_events() override;
    bool key_held(int sdl_key) const override;
    bool uses_pads() const override { return true; }
    bool types_text() const override { return true; }
    void set_text_input(bool on) override;

private:
    Pointer_Watch pointer;
};

}  // namespace Varno
