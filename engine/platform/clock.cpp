// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/chronometer.h"
#include "engine/core/engine.h"

namespace Varno {

double engine_seconds() { return get_Engine().clock_backend().seconds(); }

}  // namespace Varno
