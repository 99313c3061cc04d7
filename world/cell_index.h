// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room's cell index: which indexed entities cover which cell, rebuilt
// after every room step so that contacts and blockers are found locally.
//
// Each occupied cell's run of entities lies in one array of plain pointers,
// so the step walks a few compact arrays. A cell is found through a table of
// every cell of the grid (and its ring) where that table is no larger than
// the crowd makes worth it, else through a hash keyed by cell, so memory and
// time go with the entities, not with the grid, and a lookup costs the same
// in a room of a million cells. The arrays are kept from one rebuild to
// the next, so a rebuild in a steady room allocates nothing.
//
// Cells outside the grid are all alike, so a box is held to the grid plus a
// ring of one cell (a box wholly outside lands on the ring next to it). An
// entity covering more than `wide_cells` cells of that reach (a gate the size
// of a hall) is kept once, with its rectangle, instead of on every cell: a
// lookup counts the cells it shares with it, up to `wide_cells`.
//
// The index is two layers alike in build: one for what moves, rebuilt every
// step from the few entities awake, and one for what stands still, built only
// when the sleeping crowd changes. A lookup answers from both at once, as if
// they were one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/types.h"
#include "entities/entity_base.h"

class Cell_Index {
public:
    static constexpr long wide_cells = 64;
    // Grids up to this many cells (ring included) always use the table; for
    // the still layer, up to a million cells and their ring (4 MB).
    static constexpr std::size_t grid_cells_always = 4096;
    static constexpr std::size_t still_grid_cells_always = 1004004;

    // Registers every indexed entity of the list on the cells its box covers
    // in a grid of the given size; the still layer is emptied.
    void rebuild(const Entity_List& entities, const Varno::Point2i& grid);
    // The moving layer alone, in three parts, so a pass that has each entity
    // in hand anyway can hand them over: lookups keep answering from the
    // index as it was until finish_rebuild().
    void begin_rebuild(const Varno::Point2i& grid);
    void add(Entity_Base& entity);
    void finish_rebuild();
    // The still layer: every indexed entity of the list, at once.
    void rebuild_still(const Entity_Refs& entities, const Varno::Point2i& grid);
    void clear();

    // The entities registered on columns first.x..first.x+span.x and rows
    // first.y..first.y+span.y (both ends included; a negative span visits
    // nothing), sorted by identity, once per visited cell they cover (an
    // entity kept whole at most `wide_cells` times). When a single visited
    // cell holds anything, that cell's own run is handed back; otherwise
    // `buffer` is filled and handed back. Valid until the next rebuild.
    Entity_Span near(const Varno::Point2i& first, const Varno::Point2i& span, Entity_Refs& buffer) const {
        return gather(first, span, buffer, true);
    }
    // The same from the still layer alone.
    Entity_Span near_still(const Varno::Point2i& first, const Varno::Point2i& span, Entity_Refs& buffer) const {
        return gather(first, span, buffer, false);
    }

    // The cells holding at least one entity (wide entities aside), in order.
    std::vector<Varno::Point2i> cells() const;
    // Whether the entity is registered anywhere.
    bool holds(const Entity_Base* entity) const;

private:
    struct Range {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        long long area() const { return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1); }
    };
    struct Pending {
        Entity_Base* entity;
        Range range;
    };
    Entity_Span gather(const Varno::Point2i& first, const Varno::Point2i& span, Entity_Refs& buffer,
                       bool with_moving) const;
    // Cut to the index's reach; false when nothing is left.
    static bool reach(const Varno::Point2i& grid, long long x0, long long x1, long long y0, long long y1, Range& out);
    // Where an indexed entity's box registers it; false when nowhere.
    static bool range_of(const Entity_Base& entity, const Varno::Point2i& grid, Range& out);

    // One layer: which cells its entities cover.
    class Layer {
    public:
        void clear();
        // `table_cells`: grids up to this many cells use the table whatever
        // the crowd (a layer built once in a while can afford a large one).
        void build(const std::vector<Pending>& pending, std::size_t registrations, const Varno::Point2i& grid,
                   std::size_t table_cells = grid_cells_always);
        // Hands every occupied run among the cells of r (cut to this
        // layer's reach) to take(run), and every wide entity sharing cells
        // with it to wide(entity, shared cells).
        template <class Take, class Wide_Take>
        void visit(const Varno::Point2i& first, const Varno::Point2i& last, Take&& take, Wide_Take&& wide_take) const;
        void add_cells(std::vector<Varno::Point2i>& out) const {
            out.insert(out.end(), list_cells.begin(), list_cells.begin() + static_cast<std::ptrdiff_t>(used));
        }
        bool holds(const Entity_Base* entity) const;

    private:
        struct Slot {
            std::uint64_t key = 0;
            std::uint32_t generation = 0;
            std::int32_t cell = -1;
        };
        // One occupied cell: its run refs[first, first + count).
        struct Cell {
            std::uint32_t first = 0;
            std::uint32_t count = 0;
        };
        struct Wide {
            Entity_Base* entity;
            Range range;
        };
        // The occupied cell's number, or -1.
        int find(int x, int y) const;
        int find_or_add(int x, int y);
        std::int32_t add_cell(int x, int y);
        Entity_Span run(int cell) const {
            const Cell& c = cell_runs[static_cast<std::size_t>(cell)];
            return Entity_Span(refs.data() + c.first, c.count);
        }

        int width = 0, height = 0;
        std::vector<Slot> slots;  // a power of two in size; live when of the current generation
        std::uint32_t generation = 1;
        // The table of every cell, row after row with the ring around: the cell's
        // number or -1. Empty while the hash is used.
        std::vector<std::int32_t> grid_cells;
        std::size_t grid_stride = 0;
        bool use_grid = false;
        std::size_t grid_index(int x, int y) const {
            return static_cast<std::size_t>(y + 1) * grid_stride + static_cast<std::size_t>(x + 1);
        }
        std::vector<Cell> cell_runs;             // by cell number, the first `used` live
        std::vector<Varno::Point2i> list_cells;  // the same cells' places
        std::size_t used = 0;
        Entity_Refs refs;                  // every cell's run, one after another
        std::vector<std::int32_t> placed;  // the cell of each registration, in order
        std::vector<Wide> wide;
    };

    Layer moving, still;
    // What the rebuild in progress has been handed.
    Varno::Point2i next_grid;
    std::vector<Pending> pending;
    std::size_t registrations = 0;
    std::vector<Pending> still_pending;
};
