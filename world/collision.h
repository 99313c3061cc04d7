// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movement through the grid and the two box-overlap tests.
#pragma once

#include <memory>

#include "entities/entity_base.h"

class Room;

// Pulls the entity back along its move from previous_position to position
// where it ran into a solid cell or a solid candidate, and reports each blocked
// side through on_collide: horizontal, then vertical, then (only when neither
// blocked and the move was diagonal) the leading corner.
void move_entity(Room& room, Entity_Base& entity, Entity_Span candidates);
inline void move_entity(Room& room, const std::shared_ptr<Entity_Base>& entity, Entity_Span candidates) {
    if (entity) move_entity(room, *entity, candidates);
}

// Positive-area overlap of the current boxes; touching edges do not count.
bool boxes_overlap(const Entity_Base& a, const Entity_Base& b);
// The same on previous positions, with a's box shrunk by 0.2 cell each side.
bool boxes_overlap_inset(const Entity_Base& a, const Entity_Base& b);

inline bool boxes_overlap(const std::shared_ptr<Entity_Base>& a, const std::shared_ptr<Entity_Base>& b) {
    return a && b && boxes_overlap(*a, *b);
}
inline bool boxes_overlap_inset(const std::shared_ptr<Entity_Base>& a, const std::shared_ptr<Entity_Base>& b) {
    return a && b && boxes_overlap_inset(*a, *b);
}
