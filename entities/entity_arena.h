// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where entities (and the animations they own) are made. A crowd of
// thousands, with sparks coming and going every step, scatters over the
// general heap: each step's walk over the room's entities then jumps all
// over memory and waits for it. Made here, entities lie one after another
// in the order they are made, which is the order the room keeps and steps
// them in, so a step reads memory front to back.
//
// Blocks are cut from slabs in order and never reused singly; a slab goes
// back when the last block in it is released. A block holds its own
// reference to nothing: a shared_ptr made here may outlive its room, the
// arena, being process-wide, outlives them all. One thread only, like the
// rest of the room logic.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Entity_Arena {

// Bytes up to this size come from slabs; larger ones from the general heap.
constexpr std::size_t largest_block = 2048;
constexpr std::size_t block_alignment = 16;

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;

// Slabs in use (for the tests: they all go back once their blocks do).
std::size_t slabs_in_use();

}  // namespace Entity_Arena

template <class T>
struct Entity_Allocator {
    using value_type = T;
    static_assert(alignof(T) <= Entity_Arena::block_alignment, "entity blocks are 16-byte aligned");

    Entity_Allocator() = default;
    template <class U>
    Entity_Allocator(const Entity_Allocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(Entity_Arena::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Entity_Arena::release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const Entity_Allocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared for anything a room steps: the object and its reference
// counts in one block of the arena.
template <class T, class... Args>
std::shared_ptr<T> make_entity(Args&&... args) {
    return std::allocate_shared<T>(Entity_Allocator<T>(), std::forward<Args>(args)...);
}
