// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/identity.h"

namespace Varno {
namespace {
Game_Identity& identity() {
    static Game_Identity i;
    return i;
}
}  // namespace

void set_game_identity(const Game_Identity& given) { identity() = given; }

const Game_Identity& game_identity() { return identity(); }

}  // namespace Varno
