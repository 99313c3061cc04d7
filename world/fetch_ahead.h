// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A crowd of thousands no longer fits in the processor's cache: a pass over
// the room's entities asks for the one a few places ahead while it works on
// this one, so the wait for memory overlaps the work.
#pragma once

#include <cstddef>

#include "entities/entity_base.h"

constexpr std::size_t look_ahead = 8;

// The reference counts just before it, and what a step reads.
inline void fetch_entity(const Entity_Base* e) {
    const char* at = reinterpret_cast<const char*>(e);
    __builtin_prefetch(at - 16);
    __builtin_prefetch(at + 48);
    __builtin_prefetch(at + 112);
}

inline void fetch_ahead(const Entity_List& list, std::size_t i) {
    if (i + look_ahead < list.size())
        if (const Entity_Base* e = list[i + look_ahead].get()) fetch_entity(e);
}

inline void fetch_ahead(const Entity_Refs& list, std::size_t i) {
    if (i + look_ahead < list.size())
        if (const Entity_Base* e = list[i + look_ahead]) fetch_entity(e);
}

inline void fetch_animation(const Entity_Base* e) {
    const char* animation = reinterpret_cast<const char*>(e->get_animation().get());
    __builtin_prefetch(animation);
    __builtin_prefetch(animation + 64);
}

inline void fetch_ahead_for_step(const Entity_Refs& list, std::size_t i) {
    fetch_ahead(list, i);
    if (i + look_ahead / 2 < list.size())
        if (const Entity_Base* e = list[i + look_ahead / 2]) fetch_animation(e);
}

// The step pass also advances each entity's own animation, a block of its
// own: its address is read from the entity fetched half the distance ago.
inline void fetch_ahead_for_step(const Entity_List& list, std::size_t i) {
    fetch_ahead(list, i);
    if (i + look_ahead / 2 < list.size())
        if (const Entity_Base* e = list[i + look_ahead / 2].get()) {
            const char* animation = reinterpret_cast<const char*>(e->get_animation().get());
            __builtin_prefetch(animation);
            __builtin_prefetch(animation + 64);
        }
}
