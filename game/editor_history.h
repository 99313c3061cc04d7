// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room editor's undo and redo: every edit of the current room is kept as
// a step of changes that can be played backward and forward again.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/types.h"

class Room;
class Entity_Base;
struct Cell_Kind;

// A cell painted or turned by the wheel.
struct Cell_Change {
    Varno::Point2i cell;
    const Cell_Kind* before = nullptr;
    const Cell_Kind* after = nullptr;
};

// An entity moved: a drag changes both positions, a nudge only the position.
struct Place_Change {
    std::shared_ptr<Entity_Base> entity;
    Varno::Point2f position_before, start_before;
    Varno::Point2f position_after, start_after;
};

// An entity added (duplicate) or taken out (delete) at a place in the list,
// so that undoing a delete puts it back where the room file has it.
struct List_Change {
    std::shared_ptr<Entity_Base> entity;
    std::size_t index = 0;
    bool added = false;
};

// An entity rebuilt with a changed property: the rebuilt one takes the old
// one's place in the list (and the selection), and back again.
struct Swap_Change {
    std::shared_ptr<Entity_Base> before, after;
};

// The grid grown or shrunk at its edges: columns or rows added (above 0) or
// taken away (below 0) at each. Only what the change cut away is kept, not
// the grids before and after (two of a million cells a step took a 1000 x
// 1000 room to gigabytes in a few hundred shrinks). Everything in the room
// moves by (left, top) to keep its cell; `clamped` is where the few that the
// smaller grid had to move further in were before.
struct Grid_Change {
    int left = 0, top = 0, right = 0, bottom = 0;
    Varno::Point2i size_before;
    std::vector<const Cell_Kind*> cut;  // the old cells outside the new grid, row by row
    std::vector<Place_Change> clamped;
};

// Resizes the room's grid as the change says, moving everything in the room
// with it; fills `cut` and `clamped` as it goes. False (nothing changed) when
// the new size would be refused by the room reader.
bool apply_resize(Room& room, Grid_Change& change);

using Edit_Change = std::variant<Cell_Change, Place_Change, List_Change, Swap_Change, Grid_Change>;

// Takes an entity out of the room as an edit: the room's laserdisk counts follow.
void remove_for_edit(Room& room, const std::shared_ptr<Entity_Base>& entity);
// Puts `replacement` where `entity` is in the room's list, as an edit; false
// when `entity` is not in the room.
bool replace_for_edit(Room& room, const std::shared_ptr<Entity_Base>& entity,
                      const std::shared_ptr<Entity_Base>& replacement);

class Editor_History {
public:
    // Undo reaches this many steps back; older ones are dropped.
    static constexpr std::size_t kept_steps = 200;

    // Records a change as a step of its own, or, with `in_drag`, as part of
    // the step the current mouse drag began; a new step drops the redo list.
    void record(const Edit_Change& change, bool in_drag = false);
    // Several changes as one step (a cut, a paste, a move of a region).
    void record_step(std::vector<Edit_Change> changes);
    // The next change starts a new step (a mouse button went down or up).
    void end_drag() { drag_open = false; }

    // Play the last step backward / the last undone step forward again.
    // False when there is none.
    bool undo(Room& room);
    bool redo(Room& room);

    void clear();
    // Every entity the steps name, passed through `to` (a room read again
    // from the file it was saved to has the same entities anew).
    void remap(const std::function<std::shared_ptr<Entity_Base>(const std::shared_ptr<Entity_Base>&)>& to);
    std::size_t undo_steps() const { return done.size(); }
    std::size_t redo_steps() const { return undone.size(); }

private:
    using Step = std::vector<Edit_Change>;
    std::deque<Step> done;
    std::deque<Step> undone;
    bool drag_open = false;
};
