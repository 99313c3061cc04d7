// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The four sides, used for an entity's "direction" property, the side given to
// on_collide and the turn applied to pictures.
#pragma once

#include <cstdint>

enum Direction : std::int32_t { up = 0, down = 1, left = 2, right = 3 };
