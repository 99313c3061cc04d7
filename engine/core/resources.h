// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Named resources, listed in the data folder's assets/*.txt, one entry a
// line, '#' starting a comment:
//   textures.txt  name path.png
//   fonts.txt     name path.ttf point_size
//   colors.txt    name alpha red green blue        (each 0 to 1)
// Paths are relative to assets/ or absolute. A name that is not listed (or
// whose file fails to load) warns once and gives a stand-in: a magenta and
// black checker texture, the default font, opaque white.
#pragma once

#include "engine/core/asset_lists.h"
#include "engine/video/colors.h"
#include "engine/video/fonts.h"
#include "engine/video/textures.h"
