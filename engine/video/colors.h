// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The colour database: names from assets/colors.txt ("name alpha red green
// blue", each 0 to 1). A name that is not listed warns once and gives opaque
// white.
#pragma once

#include <map>

#include "engine/core/types.h"

namespace Varno {

class Colors {
public:
    const Color& operator[](const String& name);
    void reload();

private:
    void ensure_listed();
    bool listed = false;
    std::map<String, Color> colors;
};

Colors& get_Colors();

}  // namespace Varno
