// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Texture names as numbers: each name gets an id on first use and keeps it
// for the whole run. Only the names, no pictures: the room model keeps the
// ids of the textures it names without reaching the video layer, which
// looks the pictures up by these ids (engine/video/textures.h).
#pragma once

#include "engine/core/types.h"

namespace Varno {

using Texture_ID = unsigned int;

// The id a texture name stands for (given out on first use, kept for the
// run), and the name back (empty for an id never given out). The name's
// storage stays where it is for the run.
Texture_ID texture_id_for(const String& name);
const String& texture_name_of(Texture_ID id);

}  // namespace Varno
