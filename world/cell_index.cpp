// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/cell_index.h"

#include <algorithm>
#include <functional>

#include "world/cell_math.h"
#include "world/fetch_ahead.h"

using Varno::Point2i;

namespace {

// Both halves pass through uint32 so that a ring coordinate of -1 is not sign-extended. Otherwise
// y = -1 would set the upper 32 bits and wipe out x. Cell (-1, 2) becomes 0xFFFFFFFF00000002.
std::uint64_t key_of(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

std::size_t hash_of(std::uint64_t key, std::size_t mask) {
    // Fibonacci hashing spreads neighbouring cells over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

// Both ends are inclusive. The bounds are long long so a caller can add a position and a span
// without overflow. On a grid 10 wide, columns 12..15 both clamp to 10, the ring column.
bool Cell_Index::reach(const Point2i& grid, long long x0, long long x1, long long y0, long long y1, Range& out) {
    if (x1 < x0 || y1 < y0) return false;
    // Held on both ends alike, so a range wholly outside keeps one cell of the ring.
    out.x0 = static_cast<int>(std::clamp<long long>(x0, -1, grid.x));
    out.x1 = static_cast<int>(std::clamp<long long>(x1, -1, grid.x));
    out.y0 = static_cast<int>(std::clamp<long long>(y0, -1, grid.y));
    out.y1 = static_cast<int>(std::clamp<long long>(y1, -1, grid.y));
    return true;
}

void Cell_Index::Layer::clear() {
    // Only the cells in use are reset, so the cost follows the crowd and not the grid. This needs
    // list_cells, used and grid_stride as the last build left them.
    if (use_grid)
        for (std::size_t i = 0; i < used; ++i) grid_cells[grid_index(list_cells[i].x, list_cells[i].y)] = -1;
    used = 0;
    refs.clear();
    wide.clear();
    // A new generation turns every hash slot stale at once. When the counter wraps to 0 it would
    // match slots never written, so all are zeroed and counting restarts at 1.
    if (++generation == 0) {
        for (Slot& s : slots) s.generation = 0;
        generation = 1;
    }
}

int Cell_Index::Layer::find(int x, int y) const {
    if (use_grid) return grid_cells[grid_index(x, y)];
    // Without slots the mask below would wrap round to the largest size_t and the probe would read
    // past the array.
    if (slots.empty()) return -1;
    const std::uint64_t key = key_of(x, y);
    const std::size_t mask = slots.size() - 1;
    // Linear probing ends at the first stale slot. Slots are never removed singly, so a key cannot
    // lie beyond one, and a table at most half full has one to stop at.
    for (std::size_t i = hash_of(key, mask);; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (s.generation != generation) return -1;
        if (s.key == key) return s.cell;
    }
}

int Cell_Index::Layer::find_or_add(int x, int y) {
    if (use_grid) {
        // The reference stays valid across add_cell(), which grows cell_runs and list_cells but
        // not grid_cells.
        std::int32_t& number = grid_cells[grid_index(x, y)];
        if (number < 0) number = add_cell(x, y);
        return number;
    }
    const std::uint64_t key = key_of(x, y);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash_of(key, mask);; i = (i + 1) & mask) {
        Slot& s = slots[i];
        if (s.generation == generation && s.key == key) return s.cell;
        if (s.generation != generation) {
            s = {key, generation, add_cell(x, y)};
            return s.cell;
        }
    }
}

// The two arrays grow together and do not shrink; entries from `used` on are leftovers of earlier
// builds, so the run is reset before reuse.
std::int32_t Cell_Index::Layer::add_cell(int x, int y) {
    if (used == cell_runs.size()) {
        cell_runs.emplace_back();
        list_cells.emplace_back();
    }
    cell_runs[used] = Cell{};
    list_cells[used] = Point2i(x, y);
    return static_cast<std::int32_t>(used++);
}

bool Cell_Index::range_of(const Entity_Base& e, const Point2i& grid, Range& r) {
    if (!e.is_indexed()) return false;
    // A box whose far edge lies exactly on a boundary does not cover the cell beyond it.
    const Varno::Point2f p = e.get_position();
    const Varno::Vector2f s = e.get_size();
    // A box at x = 2 of width 1 gives columns 2..2, and at x = 2.5 it gives 2..3. Zero width at x
    // = 2 gives 2..1, which reach() refuses, so the entity is not registered.
    return reach(grid, cell_floor(p.x), cell_ceil(p.x + s.x) - 1, cell_floor(p.y), cell_ceil(p.y + s.y) - 1, r);
}

void Cell_Index::rebuild(const Entity_List& entities, const Point2i& grid) {
    begin_rebuild(grid);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        fetch_ahead(entities, i);
        if (const auto& e = entities[i]) add(*e);
    }
    finish_rebuild();
    // gather() joins the runs of both layers without dropping repeats, so an entity left here as
    // well would be reported twice for a cell.
    still.clear();
}

void Cell_Index::begin_rebuild(const Point2i& grid) {
    next_grid = grid;
    pending.clear();
    registrations = 0;
}

// The box is read now, so a later move does not show until the next rebuild. The entity is held by
// plain pointer and must outlive its registration.
void Cell_Index::add(Entity_Base& e) {
    Range r;
    if (!range_of(e, next_grid, r)) return;
    pending.push_back({&e, r});
    // This must be the same test as in Layer::build(). The sum sizes the hash, and a sum too low
    // could fill it, leaving a probe no stale slot to stop at.
    if (r.area() <= wide_cells) registrations += static_cast<std::size_t>(r.area());
}

void Cell_Index::finish_rebuild() {
    moving.build(pending, registrations, next_grid);
    pending.clear();
}

void Cell_Index::rebuild_still(const Entity_Refs& entities, const Point2i& grid) {
    still_pending.clear();
    std::size_t count = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        fetch_ahead(entities, i);
        Range r;
        if (entities[i] && range_of(*entities[i], grid, r)) {
            still_pending.push_back({entities[i], r});
            if (r.area() <= wide_cells) count += static_cast<std::size_t>(r.area());
        }
    }
    still.build(still_pending, count, grid, still_grid_cells_always);
    still_pending.clear();
    // Unlike `pending`, which keeps its storage for the next step, this list is needed only when
    // the still layer is rebuilt, so its memory is offered back.
    still_pending.shrink_to_fit();
}

void Cell_Index::clear() {
    moving.clear();
    still.clear();
}

void Cell_Index::Layer::build(const std::vector<Pending>& pending, std::size_t registrations, const Point2i& grid,
                              std::size_t table_cells) {
    // Has to come before the size, stride or table changes, because it finds the old entries
    // through the old stride.
    clear();
    width = grid.x;
    height = grid.y;
    // The wide ones are kept whole, in their order.
    for (const Pending& p : pending)
        if (p.range.area() > wide_cells) wide.push_back({p.entity, p.range});

    // The whole grid's table where it costs no more than a few words for
    // every registration: one plain load a lookup, and a small table the
    // cache keeps. Else the hash, at most half full so probes stay short.
    const std::size_t stride = static_cast<std::size_t>(width) + 2;
    const std::size_t grid_size = stride * (static_cast<std::size_t>(height) + 2);
    // A 100 by 100 grid has 102 * 102 = 10404 cells with its ring. With table_cells at 4096 it
    // takes 789 registrations to choose the table.
    use_grid = grid_size <= 8 * registrations + table_cells;
    if (use_grid) {
        // With the same shape the table is reused as it is, since clear() has already put its used
        // cells back to -1.
        if (grid_stride != stride || grid_cells.size() != grid_size) {
            grid_cells.assign(grid_size, -1);
            grid_stride = stride;
        }
        slots.clear();
    } else {
        grid_cells.clear();
        grid_cells.shrink_to_fit();
        grid_stride = 0;
        std::size_t capacity = 16;
        while (capacity < 2 * registrations) capacity *= 2;
        // The size stays a power of two for the mask. 100 registrations ask for 256 slots, and an
        // existing table of 256 to 2048 is kept, so a crowd that varies a little does not
        // reallocate each time.
        if (slots.size() < capacity || slots.size() > 8 * capacity) {
            slots.assign(capacity, Slot{});
            generation = 1;
        }
    }

    // Count each cell's entities, then lay the runs out one after another
    // and fill them in the same order.
    placed.clear();
    // Cells are numbered as they are first met. `placed` records the number for every
    // registration, so the filling pass needs no second lookup.
    for (const Pending& p : pending)
        if (p.range.area() <= wide_cells)
            for (int x = p.range.x0; x <= p.range.x1; ++x)
                for (int y = p.range.y0; y <= p.range.y1; ++y) {
                    const int cell = find_or_add(x, y);
                    ++cell_runs[static_cast<std::size_t>(cell)].count;
                    placed.push_back(cell);
                }
    // Counts 2, 3, 1 give firsts 0, 2, 5 and a total of 6. Each count then returns to 0 to serve
    // as the write position while its run is filled.
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < used; ++i) {
        cell_runs[i].first = total;
        total += cell_runs[i].count;
        cell_runs[i].count = 0;
    }
    refs.resize(total);
    std::size_t next = 0;
    // Must skip the same entities and keep the same order as the counting pass, or `next` would no
    // longer match `placed`.
    for (const Pending& p : pending) {
        if (p.range.area() > wide_cells) continue;
        const std::size_t cells = static_cast<std::size_t>(p.range.area());
        for (std::size_t k = 0; k < cells; ++k) {
            Cell& c = cell_runs[static_cast<std::size_t>(placed[next++])];
            refs[c.first + c.count++] = p.entity;
        }
    }
    // Identity order: the entities' addresses, the same in every run.
    for (std::size_t i = 0; i < used; ++i)
        if (cell_runs[i].count > 1) {
            const auto first = refs.begin() + cell_runs[i].first;
            // std::less orders pointers to unrelated objects consistently, which a plain < does
            // not promise.
            std::sort(first, first + cell_runs[i].count, std::less<const Entity_Base*>());
        }
}

template <class Take, class Wide_Take>
void Cell_Index::Layer::visit(const Point2i& first, const Point2i& span, Take&& take, Wide_Take&& wide_take) const {
    if (used == 0 && wide.empty()) return;
    Range r;
    if (!reach(Point2i(width, height), first.x, static_cast<long long>(first.x) + span.x, first.y,
               static_cast<long long>(first.y) + span.y, r))
        return;
    // Takes the cheaper walk: 30 cells asked for with 12 occupied means checking the 12. The order
    // of runs differs between the two, which gather() evens out by sorting.
    if (r.area() <= static_cast<long long>(used)) {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y)
                if (const int cell = find(x, y); cell >= 0) take(run(cell));
    } else {
        // A box larger than the crowd: look at the occupied cells instead.
        for (std::size_t i = 0; i < used; ++i) {
            const Point2i c = list_cells[i];
            if (c.x >= r.x0 && c.x <= r.x1 && c.y >= r.y0 && c.y <= r.y1) take(run(static_cast<int>(i)));
        }
    }
    for (const Wide& w : wide) {
        // A wide entity sharing 3 by 2 cells with the box is handed over with 6 copies; sharing 9
        // by 9 it gets 64, not 81.
        const Range shared{std::max(r.x0, w.range.x0), std::min(r.x1, w.range.x1), std::max(r.y0, w.range.y0),
                           std::min(r.y1, w.range.y1)};
        if (shared.x1 < shared.x0 || shared.y1 < shared.y0) continue;
        // One copy per shared cell, up to a bound: receivers test overlaps
        // themselves, and a box the size of the room meeting another must
        // not make a list of a million.
        wide_take(w.entity, std::min<long long>(shared.area(), wide_cells));
    }
}

Entity_Span Cell_Index::gather(const Point2i& first, const Point2i& span, Entity_Refs& buffer, bool with_moving) const {
    if (span.x < 0 || span.y < 0) return {};
    // A single run is handed back as it is; anything more is gathered in the
    // buffer and sorted.
    Entity_Span only;
    // While this is false, `buffer` still has whatever the caller left in it, even when nothing is
    // found. Callers must use the returned span, not the buffer.
    bool gathered = false;
    const auto gather = [&] {
        if (gathered) return;
        buffer.assign(only.begin(), only.end());
        gathered = true;
    };
    const auto take = [&](Entity_Span cell_run) {
        if (!gathered && only.empty()) {
            // An empty `only` can mean "no run yet" because an occupied cell's run has at least
            // one entity.
            only = cell_run;
            return;
        }
        gather();
        buffer.insert(buffer.end(), cell_run.begin(), cell_run.end());
    };
    const auto wide_take = [&](Entity_Base* e, long long copies) {
        // Copies have no run to point at, so even a lone wide entity goes through the buffer.
        gather();
        buffer.insert(buffer.end(), static_cast<std::size_t>(copies), e);
    };
    if (with_moving) moving.visit(first, span, take, wide_take);
    still.visit(first, span, take, wide_take);
    if (!gathered) return only;
    std::sort(buffer.begin(), buffer.end(), std::less<const Entity_Base*>());
    return Entity_Span(buffer);
}

std::vector<Point2i> Cell_Index::cells() const {
    std::vector<Point2i> out;
    moving.add_cells(out);
    still.add_cells(out);
    std::sort(out.begin(), out.end());
    // A cell can be occupied in both layers; sorting has put the two entries side by side.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool Cell_Index::holds(const Entity_Base* entity) const { return moving.holds(entity) || still.holds(entity); }

// Walks every registration, so the cost grows with the crowd, unlike a lookup by cell.
bool Cell_Index::Layer::holds(const Entity_Base* entity) const {
    for (const Entity_Base* e : refs)
        if (e == entity) return true;
    for (const Wide& w : wide)
        if (w.entity == entity) return true;
    return false;
}
