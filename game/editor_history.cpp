// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/editor_history.h"

#include <algorithm>

#include "entities/entity_base.h"
#include "entities/entity_kind.h"
#include "world/entity_factory.h"
#include "world/cell_kind.h"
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

// Everything in the room: its entities and its player.
Entity_List everything_in(Room& room) {
    Entity_List all = room.get_entities();
    if (room.get_player()) all.push_back(room.get_player());
    return all;
}

void shift_everything(Room& room, const Varno::Vector2f& by) {
    for (const auto& e : everything_in(room)) {
        if (!e) continue;
        e->set_position(e->get_position() + by);
        e->set_start_position(e->get_start_position() + by);
        e->set_previous_position(e->get_previous_position() + by);
    }
}

void place(Entity_Base& entity, const Varno::Point2f& position, const Varno::Point2f& start);

// The grid as it was before the change: the kept part from the room as it
// is now, the rest from what the change cut away.
void undo_resize(Room& room, const Grid_Change& g) {
    const Varno::Point2i now = room.get_size();
    const Varno::Point2i old = g.size_before;
    std::vector<const Cell_Kind*> cells;
    cells.reserve(std::size_t(old.x) * std::size_t(old.y));
    std::size_t next_cut = 0;
    for (int y = 0; y < old.y; ++y)
        for (int x = 0; x < old.x; ++x) {
            const int nx = x + g.left, ny = y + g.top;
            if (nx >= 0 && ny >= 0 && nx < now.x && ny < now.y)
                cells.push_back(room.get_cell(nx, ny));
            else
                cells.push_back(next_cut < g.cut.size() ? g.cut[next_cut++] : cell_kinds().wall());
        }
    // The grid first: a position is clamped into the grid it is set in.
    room.set_grid(old, std::move(cells));
    shift_everything(room, Varno::Vector2f(float(-g.left), float(-g.top)));
    for (const auto& p : g.clamped)
        if (p.entity) place(*p.entity, p.position_before, p.start_before);
}

void place(Entity_Base& entity, const Varno::Point2f& position, const Varno::Point2f& start) {
    // Only what differs is set, so a position the file gave outside the grid
    // is not clamped by a step that never touched it.
    if (entity.get_position() != position) entity.set_position(position);
    if (entity.get_start_position() != start) entity.set_start_position(start);
}

// Plays one change backward (`forward` false) or forward; the room's picture
// follows a change of its cells by itself.
void apply(Room& room, const Edit_Change& change, bool forward) {
    if (const auto* c = std::get_if<Cell_Change>(&change)) {
        room.set_cell(c->cell, forward ? c->after : c->before);
        return;
    }
    if (const auto* p = std::get_if<Place_Change>(&change)) {
        if (p->entity)
            place(*p->entity, forward ? p->position_after : p->position_before,
                  forward ? p->start_after : p->start_before);
        return;
    }
    if (const auto* w = std::get_if<Swap_Change>(&change)) {
        if (forward)
            replace_for_edit(room, w->before, w->after);
        else
            replace_for_edit(room, w->after, w->before);
        return;
    }
    if (const auto* g = std::get_if<Grid_Change>(&change)) {
        if (forward) {
            Grid_Change again = *g;
            apply_resize(room, again);
        } else {
            undo_resize(room, *g);
        }
        return;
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
}

void replay(Room& room, const std::vector<Edit_Change>& step, bool forward) {
    if (forward) {
        for (const auto& change : step) apply(room, change, true);
    } else {
        for (auto it = step.rbegin(); it != step.rend(); ++it) apply(room, *it, false);
    }
}

}  // namespace

bool apply_resize(Room& room, Grid_Change& g) {
    const Varno::Point2i before = room.get_size();
    const long w = long(before.x) + g.left + g.right, h = long(before.y) + g.top + g.bottom;
    if (w < 1 || h < 1 || w > Room::max_side || h > Room::max_side || w * h > Room::max_cells) return false;
    g.size_before = before;
    g.cut.clear();
    g.clamped.clear();
    std::vector<const Cell_Kind*> cells;
    cells.reserve(std::size_t(w * h));
    for (int y = 0; y < int(h); ++y)
        for (int x = 0; x < int(w); ++x) {
            const Varno::Point2i from(x - g.left, y - g.top);
            const bool inside = from.x >= 0 && from.y >= 0 && from.x < before.x && from.y < before.y;
            cells.push_back(inside ? room.get_cell(from) : cell_kinds().wall());
        }
    for (int y = 0; y < before.y; ++y)
        for (int x = 0; x < before.x; ++x) {
            const int nx = x + g.left, ny = y + g.top;
            if (nx < 0 || ny < 0 || nx >= int(w) || ny >= int(h)) g.cut.push_back(room.get_cell(x, y));
        }
    g.cut.shrink_to_fit();
    room.set_grid(Varno::Point2i(int(w), int(h)), std::move(cells));
    // Everything keeps its cell: what was at column 0 is at column `left`
    // now; what the smaller grid pushed further in is remembered.
    const Varno::Vector2f shift(float(g.left), float(g.top));
    for (const auto& e : everything_in(room)) {
        if (!e) continue;
        const Varno::Point2f position = e->get_position(), start = e->get_start_position();
        e->set_position(position + shift);
        e->set_start_position(start + shift);
        e->set_previous_position(e->get_previous_position() + shift);
        if (e->get_position() != position + shift || e->get_start_position() != start + shift)
            g.clamped.push_back(Place_Change{e, position, start, e->get_position(), e->get_start_position()});
    }
    return true;
}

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

void Editor_History::record_step(std::vector<Edit_Change> changes) {
    if (changes.empty()) return;
    undone.clear();
    done.push_back(std::move(changes));
    while (done.size() > kept_steps) done.pop_front();
    drag_open = false;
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

void Editor_History::remap(const std::function<std::shared_ptr<Entity_Base>(const std::shared_ptr<Entity_Base>&)>& to) {
    const auto each = [&](Edit_Change& change) {
        if (auto* p = std::get_if<Place_Change>(&change)) p->entity = to(p->entity);
        if (auto* l = std::get_if<List_Change>(&change)) l->entity = to(l->entity);
        if (auto* w = std::get_if<Swap_Change>(&change)) {
            w->before = to(w->before);
            w->after = to(w->after);
        }
        if (auto* g = std::get_if<Grid_Change>(&change))
            for (auto& p : g->clamped) p.entity = to(p.entity);
    };
    for (auto* steps : {&done, &undone})
        for (Step& step : *steps)
            for (Edit_Change& change : step) each(change);
}

void Editor_History::clear() {
    done.clear();
    undone.clear();
    drag_open = false;
}
