// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The play state's mapped actions: the numbers the input bindings deliver.
#pragma once

namespace Action {
enum : int {
    pause = 1,
    jump = 2,
    use = 3,
    left = 4,
    right = 5,
    up = 6,
    down = 7,
    move_x = 8,
    move_y = 9,
    aim_x = 10,
    aim_y = 11,
    shoot = 12,
    prompt = 13,
    save = 14,
    nudge_left = 15,
    nudge_right = 16,
    nudge_up = 17,
    nudge_down = 18,
    delete_selected = 19,
    editor_toggle = 20,
    // Held on a ladder: the direction keys turn the aim (the player reads it).
    aim = 21
};
}
