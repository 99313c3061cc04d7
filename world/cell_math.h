// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cell numbers of coordinates. Coordinates far outside any room (or not a
// number at all) are held to a safe range before becoming integers, so a bad
// size or position can never overflow a conversion.
#pragma once

#include <algorithm>
#include <cmath>

constexpr float cell_coordinate_limit = 1.0e8f;

inline float safe_coordinate(float v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -cell_coordinate_limit, cell_coordinate_limit);
}
inline int cell_floor(float v) { return static_cast<int>(std::floor(safe_coordinate(v))); }
inline int cell_ceil(float v) { return static_cast<int>(std::ceil(safe_coordinate(v))); }
