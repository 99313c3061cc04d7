// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What is drawn over a room: the collected-disk counter in the upper-left
// corner, the terminal panel that shows a message and the mark of a spin
// change.
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "engine/ui/text_box.h"
#include "engine/core/types.h"

class Room;

// Five slots, filled for each disk collected so far (the sixth and later
// change nothing).
constexpr int disk_counter_slots = 5;

void render_disk_counter(Room& room, const Varno::Rect2f& view_cells, const std::array<float, 4>& viewport);

// The terminal's panel with the room's message, in the middle five sevenths
// of the viewport's width and the middle half of its height. The play state
// owns one; the room checker measures texts in its box as it is drawn.
class Message_Panel {
public:
    Message_Panel();
    ~Message_Panel();
    Message_Panel(const Message_Panel&) = delete;
    Message_Panel& operator=(const Message_Panel&) = delete;

    // Draws only while the room shows a message.
    void render(const Room& room, const std::array<float, 4>& viewport);
    // The box a message is laid out in, as drawn.
    const Varno::Text_Box& get_box() const { return *box; }
    // What the placeholders of a message ("[jump]") are drawn as.
    void set_piece_source(Varno::Text_Box::Piece_Source source) { box->set_piece_source(std::move(source)); }

private:
    std::unique_ptr<Varno::Text_Box> box;
    Varno::String shown;
};

// For a moment after the room's spin changes: the lever in its new position
// and the spin's name, at the top middle of the viewport, fading out.
void render_spin_cue(Room& room, const std::array<float, 4>& viewport);
