// The room's cell index: which indexed entities cover which cell, rebuilt
// after every room step so that contacts and blockers are found locally.
//
// A hash keyed by cell holds a list per occupied cell, so memory and time go
// with the entities, not with the grid, and a lookup costs the same in a
// room of a million cells. Cells and lists are kept from one rebuild to the
// next, so a rebuild in a steady room allocates nothing.
//
// Cells outside the grid are all alike, so a box is held to the grid plus a
// ring of one cell (a box wholly outside lands on the ring next to it). An
// entity covering more than `wide_cells` cells of that reach (a gate the size
// of a hall) is kept once, with its rectangle, instead of on every cell: a
// lookup counts the cells it shares with it, up to `wide_cells`.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/types.h"
#include "entities/entity_base.h"

class Cell_Index {
public:
    static constexpr long wide_cells = 64;

    // Registers every indexed entity of the list on the cells its box covers
    // in a grid of the given size.
    void rebuild(const Entity_List& entities, const Varno::Point2i& grid);
    void clear();

    // The entities registered on columns first.x..first.x+span.x and rows
    // first.y..first.y+span.y (both ends included; a negative span visits
    // nothing), sorted by identity, once per visited cell they cover (an
    // entity kept whole at most `wide_cells` times). When
    // a single visited cell holds anything, that cell's own list is handed
    // back; otherwise `buffer` is filled and handed back.
    const Entity_List& near(const Varno::Point2i& first, const Varno::Point2i& span, Entity_List& buffer) const;

    // The cells holding at least one entity (wide entities aside), in order.
    std::vector<Varno::Point2i> cells() const;
    // Whether the entity is registered anywhere.
    bool holds(const Entity_Base* entity) const;

private:
    struct Range {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        long long area() const { return (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1); }
    };
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t generation = 0;
        std::int32_t list = -1;
    };
    struct Pending {
        const std::shared_ptr<Entity_Base>* entity;
        Range range;
    };
    struct Wide {
        std::shared_ptr<Entity_Base> entity;
        Range range;
    };

    // Cut to the index's reach; false when nothing is left.
    bool reach(long long x0, long long x1, long long y0, long long y1, Range& out) const;
    const Entity_List* find(int x, int y) const;
    Entity_List& find_or_add(int x, int y);

    int width = 0, height = 0;
    std::vector<Slot> slots;  // a power of two in size; live when of the current generation
    std::uint32_t generation = 1;
    std::vector<Entity_List> lists;  // the first `used` are live, the rest kept for reuse
    std::vector<Varno::Point2i> list_cells;
    std::size_t used = 0;
    std::vector<Wide> wide;
    std::vector<Pending> pending;
};
