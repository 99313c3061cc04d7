// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/collision.h"

#include <algorithm>

#include "world/cell_math.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// Whether any cell of a line of cells is solid. Every cell outside the grid
// is the same kind, so the line is held to the grid plus one cell each side:
// the answer stays the same and a huge box cannot make a long loop. Both ends
// are held alike, so a line wholly outside keeps the one ring cell beside it.
bool column_has_solid(const Room& room, int column, int first_row, int last_row) {
    if (last_row < first_row) return false;
    const int h = room.get_size().y;
    first_row = std::clamp(first_row, -1, h);
    last_row = std::clamp(last_row, -1, h);
    for (int r = first_row; r <= last_row; ++r)
        if (room.is_solid_cell(column, r)) return true;
    return false;
}

bool row_has_solid(const Room& room, int row, int first_column, int last_column) {
    if (last_column < first_column) return false;
    const int w = room.get_size().x;
    first_column = std::clamp(first_column, -1, w);
    last_column = std::clamp(last_column, -1, w);
    for (int c = first_column; c <= last_column; ++c)
        if (room.is_solid_cell(c, row)) return true;
    return false;
}

// Pulls a coordinate back toward the start with a stop, never behind the start.
void clamp_toward(float& result, float stop, float start, bool positive) {
    result = positive ? std::max(std::min(result, stop), start) : std::min(std::max(result, stop), start);
}

}  // namespace

void move_entity(Room& room, Entity_Base& entity, Entity_Span candidates) {
    const Point2f O = entity.get_previous_position();
    const Point2f P = entity.get_position();
    const Vector2f S = entity.get_size();
    Point2f R = P;
    bool blocked_x = false;
    bool blocked_y = false;

    // Phase 1: the new leading edge, within the starting rows.
    if (O.x != P.x) {
        const bool right_move = O.x < P.x;
        const int c = right_move ? cell_ceil(P.x + S.x) - 1 : cell_floor(P.x);
        if (column_has_solid(room, c, cell_floor(O.y), cell_ceil(O.y + S.y) - 1)) {
            clamp_toward(R.x, right_move ? c - S.x : c + 1.0f, O.x, right_move);
            blocked_x = true;
        }
        const float edge = right_move ? P.x + S.x : P.x;
        for (const Entity_Base* const q : candidates) {
            if (!q || !q->is_solid()) continue;
            const Point2f Q = q->get_position();
            const Vector2f Z = q->get_size();
            if (Q.x < edge && edge < Q.x + Z.x && Q.y < O.y + S.y && O.y < Q.y + Z.y) {
                clamp_toward(R.x, right_move ? Q.x - S.x : Q.x + Z.x, O.x, right_move);
                blocked_x = true;
            }
        }
        if (blocked_x) {
            entity.set_position(Point2f(R.x, entity.get_position().y));
            entity.on_collide(right_move ? right : left);
        }
    }

    // Phase 2: the new top or bottom edge, within the starting columns.
    if (O.y != P.y) {
        const bool down_move = O.y < P.y;
        const int r = down_move ? cell_ceil(P.y + S.y) - 1 : cell_floor(P.y);
        if (row_has_solid(room, r, cell_floor(O.x), cell_ceil(O.x + S.x) - 1)) {
            clamp_toward(R.y, down_move ? r - S.y : r + 1.0f, O.y, down_move);
            blocked_y = true;
        }
        const float edge = down_move ? P.y + S.y : P.y;
        for (const Entity_Base* const q : candidates) {
            if (!q || !q->is_solid()) continue;
            const Point2f Q = q->get_position();
            const Vector2f Z = q->get_size();
            if (Q.y < edge && edge < Q.y + Z.y && Q.x < O.x + S.x && O.x < Q.x + Z.x) {
                clamp_toward(R.y, down_move ? Q.y - S.y : Q.y + Z.y, O.y, down_move);
                blocked_y = true;
            }
        }
        if (blocked_y) {
            entity.set_position(Point2f(entity.get_position().x, R.y));
            entity.on_collide(down_move ? down : up);
        }
    }

    // Phase 3: a diagonal move onto the corner of a block that the first two
    // phases, looking only along the starting rows and columns, missed.
    if (!blocked_x && !blocked_y && O.x != P.x && O.y != P.y) {
        const bool right_move = O.x < P.x;
        const bool down_move = O.y < P.y;
        const int c = right_move ? cell_ceil(P.x + S.x) - 1 : cell_floor(P.x);
        const int r = down_move ? cell_ceil(P.y + S.y) - 1 : cell_floor(P.y);
        bool blocked = false;
        if (room.is_solid_cell(c, r)) {
            clamp_toward(R.y, down_move ? r - S.y : r + 1.0f, O.y, down_move);
            blocked = true;
        }
        const float corner_x = right_move ? P.x + S.x : P.x;
        const float corner_y = down_move ? P.y + S.y : P.y;
        for (const Entity_Base* const q : candidates) {
            if (!q || !q->is_solid()) continue;
            const Point2f Q = q->get_position();
            const Vector2f Z = q->get_size();
            if (Q.x < corner_x && corner_x < Q.x + Z.x && Q.y < corner_y && corner_y < Q.y + Z.y) {
                clamp_toward(R.y, down_move ? Q.y - S.y : Q.y + Z.y, O.y, down_move);
                blocked = true;
            }
        }
        if (blocked) {
            entity.set_position(Point2f(entity.get_position().x, R.y));
            entity.on_collide(down_move ? down : up);
        }
    }
}

bool boxes_overlap(const Entity_Base& a, const Entity_Base& b) {
    const Point2f A = a.get_position(), B = b.get_position();
    const Vector2f As = a.get_size(), Bs = b.get_size();
    return B.x < A.x + As.x && B.x + Bs.x > A.x && B.y < A.y + As.y && B.y + Bs.y > A.y;
}

bool boxes_overlap_inset(const Entity_Base& a, const Entity_Base& b) {
    constexpr float inset = 0.2f;
    const Point2f A = a.get_previous_position(), B = b.get_previous_position();
    const Vector2f As = a.get_size(), Bs = b.get_size();
    return B.x < A.x + As.x - inset && B.x + Bs.x > A.x + inset && B.y < A.y + As.y - inset && B.y + Bs.y > A.y + inset;
}
