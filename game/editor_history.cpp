// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/editor_history.h"

#include <algorithm>

#include "entities/entity_base.h"
#include "entities/entity_kind.h"
#include "presentation/room_view.h"
#include "world/entity_factory.h"
#include "world/room.h"

namespace {

// The kind's own account of an entity leaving the room or coming back
// (a laserdisk keeps the room's counts true).
void tell_kind(Room& room, const Entity_Base& entity, bool back) {
    const Entity_Kind* kind = find_kind(entity.get_type_name());
    if (kind && kind->edited) kind->edited(room, entity, back);
}

// Puts an entity back into the list at its old place. It still knows its
// room from before, and giving it the room again would count it twice.
void insert_entity(Room& room, const std::shared_ptr<Entity_Base>& entity, std::size_t index) {
    if (!entity) return;
    Entity_List& list = room.get_entities();
    if (std::find(list.begin(), list.end(), entity) != list.end()) return;
    const std::size_t at = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), entity);
    const std::shared_ptr<Room> self = room.shared_from_this();
    if (entity->get_room() != self)
        entity->set_room(self);  // counts a laserdisk itself
    else
        tell_kind(room, *entity, true);
}

}  // namespace

void remove_for_edit(Room& room, const std::shared_ptr<Entity_Base>& entity) {
    if (!entity) return;
    const Entity_List& list = room.get_entities();
    const bool listed = std::find(list.begin(), list.end(), entity) != list.end();
    room.remove_entity(entity);
    if (listed) tell_kind(room, *entity, false);
}

bool replace_for_edit(Room& room, const std::shared_ptr<Entity_Base>& entity,
                      const std::shared_ptr<Entity_Base>& replacement) {
    if (!entity || !replacement) return false;
    const Entity_List& list = room.get_entities();
    const auto it = std::find(list.begin(), list.end(), entity);
    if (it == list.end()) return false;
    const std::size_t index = static_cast<std::size_t>(it - list.begin());
    const bool was_selected = room.get_selected() == entity;
    remove_for_edit(room, entity);
    insert_entity(room, replacement, index);
    if (was_selected) room.set_selected(replacement);
    return true;
}

namespace {

void place(Entity_Base& entity, const Varno::Point2f& position, const Varno::Point2f& start) {
    // Only what differs is set, so a position the file gave outside the grid
    // is not clamped by a step that never touched it.
    if (entity.get_position() != position) entity.set_position(position);
    if (entity.get_start_position() != start) entity.set_start_position(start);
}

// Plays one change backward (`forward` false) or forward; true when a cell changed.
bool apply(Room& room, const Edit_Change& change, bool forward) {
    if (const auto* c = std::get_if<Cell_Change>(&change)) {
        room.set_cell(c->cell, forward ? c->after : c->before);
        return true;
    }
    if (const auto* p = std::get_if<Place_Change>(&change)) {
        if (p->entity)
            place(*p->entity, forward ? p->position_after : p->position_before,
                  forward ? p->start_after : p->start_before);
        return false;
    }
    if (const auto* w = std::get_if<Swap_Change>(&change)) {
        if (forward)
            replace_for_edit(room, w->before, w->after);
        else
            replace_for_edit(room, w->after, w->before);
        return false;
    }
    if (const auto* g = std::get_if<Grid_Change>(&change)) {
        // The grid first: a position is clamped into the grid it is set in.
        room.set_grid(forward ? g->size_after : g->size_before, forward ? g->cells_after : g->cells_before);
        for (const auto& p : g->places)
            if (p.entity)
                place(*p.entity, forward ? p.position_after : p.position_before, forward ? p.start_after : p.start_before);
        return false;
    }
    const auto& l = std::get<List_Change>(change);
    // Adding forward and taking out backward are the same deed.
    if (l.added == forward) {
        insert_entity(room, l.entity, l.index);
        // A deleted entity comes back selected, as it was when it was deleted;
        // a duplicate redone is selected, as it was when it was made.
        room.set_selected(l.entity);
    } else {
        remove_for_edit(room, l.entity);
    }
    return false;
}

void replay(Room& room, const std::vector<Edit_Change>& step, bool forward) {
    bool cells = false;
    if (forward) {
        for (const auto& change : step) cells |= apply(room, change, true);
    } else {
        for (auto it = step.rbegin(); it != step.rend(); ++it) cells |= apply(room, *it, false);
    }
    if (cells && room.get_view()) room.get_view()->rebuild_cells();
}

}  // namespace

void Editor_History::record(const Edit_Change& change, bool in_drag) {
    undone.clear();
    if (in_drag && drag_open && !done.empty()) {
        Step& step = done.back();
        // A drag-move is one change from where it began to where it ended.
        const auto* next = std::get_if<Place_Change>(&change);
        auto* last = step.empty() ? nullptr : std::get_if<Place_Change>(&step.back());
        if (next && last && last->entity == next->entity) {
            last->position_after = next->position_after;
            last->start_after = next->start_after;
        } else {
            step.push_back(change);
        }
        return;
    }
    done.push_back(Step{change});
    while (done.size() > kept_steps) done.pop_front();
    drag_open = in_drag;
}

bool Editor_History::undo(Room& room) {
    drag_open = false;
    if (done.empty()) return false;
    Step step = std::move(done.back());
    done.pop_back();
    replay(room, step, false);
    undone.push_back(std::move(step));
    return true;
}

bool Editor_History::redo(Room& room) {
    drag_open = false;
    if (undone.empty()) return false;
    Step step = std::move(undone.back());
    undone.pop_back();
    replay(room, step, true);
    done.push_back(std::move(step));
    return true;
}

void Editor_History::clear() {
    done.clear();
    undone.clear();
    drag_open = false;
}
