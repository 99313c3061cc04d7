// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora --check-assets: every texture, font, colour and sound name the game
// asks for resolves to a readable file of the right kind. Prints one line per
// problem and exits 1, else 0.
#pragma once

#include "engine/core/resource_check.h"

// The names the game uses: the cell kinds, every entity kind's picture, the
// pictures, fonts and colours of the view, HUD and title, and every sound
// name of the sound table.
Varno::Resource_Names game_resource_names();

int run_check_assets(int argc, char** argv);
