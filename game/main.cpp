// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/game.h"
#include "game/bootstrap.h"

int main(int argc, char** argv) {
    Bootstrap::start_up();
    return Varno::varnolib_main(argc, argv);
}
