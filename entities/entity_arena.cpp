// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/entity_arena.h"

#include <cstdint>
#include <cstdlib>

namespace Entity_Arena {

namespace {

// Large enough that a burst of sparks lies in a few slabs, small enough that
// one long-lived entity among the sparks keeps little memory from going back.
constexpr std::size_t slab_bytes = 32 * 1024;

// Slabs are aligned to their size, so a block finds its slab from its address.
struct Slab {
    std::size_t live = 0;  // blocks handed out and not yet released
};
constexpr std::size_t header_bytes = (sizeof(Slab) + block_alignment - 1) / block_alignment * block_alignment;
static_assert(largest_block <= slab_bytes - header_bytes);

struct State {
    Slab* current = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    // One empty slab kept back, so sparks coming and going at a slab's
    // turn do not hand memory back and forth with the heap.
    Slab* spare = nullptr;
    std::size_t in_use = 0;
};

State& state() {
    static State s;
    return s;
}

Slab* slab_of(void* block) {
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{slab_bytes} - 1));
}

void drop(State& s, Slab* slab) {
    --s.in_use;
    if (!s.spare) {
        s.spare = slab;
        return;
    }
    slab->~Slab();
    std::free(slab);
}

void start_slab(State& s) {
    Slab* slab = s.current;
    // The full slab stays while its blocks live; an empty one is cut anew.
    if (!slab || slab->live > 0) {
        if (s.spare) {
            slab = s.spare;
            s.spare = nullptr;
        } else {
            void* memory = std::aligned_alloc(slab_bytes, slab_bytes);
            if (!memory) throw std::bad_alloc();
            slab = new (memory) Slab;
        }
        ++s.in_use;
    }
    s.current = slab;
    s.next = reinterpret_cast<char*>(slab) + header_bytes;
    s.end = reinterpret_cast<char*>(slab) + slab_bytes;
}

}  // namespace

void* allocate(std::size_t bytes) {
    if (bytes > largest_block) return ::operator new(bytes);
    bytes = (bytes + block_alignment - 1) / block_alignment * block_alignment;
    State& s = state();
    if (!s.current || static_cast<std::size_t>(s.end - s.next) < bytes) start_slab(s);
    void* block = s.next;
    s.next += bytes;
    ++s.current->live;
    return block;
}

void release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > largest_block) {
        ::operator delete(block);
        return;
    }
    State& s = state();
    Slab* slab = slab_of(block);
    if (--slab->live == 0 && slab != s.current) drop(s, slab);
}

std::size_t slabs_in_use() { return state().in_use; }

}  // namespace Entity_Arena
