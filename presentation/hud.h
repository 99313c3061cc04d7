// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What is drawn over a room: the collected-disk counter in the upper-left
// corner, the terminal panel that shows a message and the mark of a spin
// change.
#pragma once

#include <array>
#include <utility>

#include "engine/types.h"

class Room;

// Five slots, filled for each disk collected so far (the sixth and later
// change nothing).
constexpr int disk_counter_slots = 5;

void render_disk_counter(Room& room, const std::pair<Varno::Point2f, Varno::Point2f>& view_cells,
                         const std::array<float, 4>& viewport);

// The panel and the room's message box, in the middle five sevenths of the
// viewport's width and the middle half of its height. Draws only while the
// room shows a message.
void render_terminal_panel(Room& room, const std::array<float, 4>& viewport);

// For a moment after the room's spin changes: the lever in its new position
// and the spin's name, at the top middle of the viewport, fading out.
void render_spin_cue(Room& room, const std::array<float, 4>& viewport);
