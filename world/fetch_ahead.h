// A crowd of thousands no longer fits in the processor's cache and its
// entities lie all over the heap: a pass over the room's entities asks for
// the one a few places ahead while it works on this one, so the wait for
// memory overlaps the work.
#pragma once

#include <cstddef>

#include "entities/entity_base.h"

constexpr std::size_t look_ahead = 8;

inline void fetch_ahead(const Entity_List& list, std::size_t i) {
    if (i + look_ahead < list.size())
        if (const Entity_Base* e = list[i + look_ahead].get()) {
            // The reference counts just before it, and what a step reads.
            const char* at = reinterpret_cast<const char*>(e);
            __builtin_prefetch(at - 16);
            __builtin_prefetch(at + 48);
            __builtin_prefetch(at + 112);
        }
}
