// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lists in the data folder's assets/ that name the resources: one entry
// a line, '#' starting a comment.
#pragma once

#include <vector>

#include "engine/core/types.h"

namespace Varno {

// Path of a file named in an assets list: relative names are under the data
// folder's assets/.
String asset_path(const String& file);
// Reads an assets list: the words of each non-empty line, comments removed.
std::vector<std::vector<String>> read_asset_list(const String& list_name);

}  // namespace Varno
