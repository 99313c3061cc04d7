// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/input.h"

#include "engine/core/engine.h"

namespace Varno {

bool get_key_state(Key key) { return get_Engine().input_backend().key_held(key); }

const Input_Device& last_input_device() { return get_Engine().last_device; }

}  // namespace Varno
