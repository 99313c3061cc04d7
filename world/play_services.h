// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What rooms and entities may ask of the game that owns them. The play state
// implements it; tests use a small stand-in. Keeping it here lets the world
// build and run without the game layer.
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "world/arrival.h"

class Play_Services {
public:
    virtual ~Play_Services() = default;
    virtual bool is_collected(const Varno::String& room_name) const = 0;
    virtual void add_collected(const Varno::String& room_name) = 0;
    virtual const std::vector<Varno::String>& get_collected() const = 0;
    // Where the station being played starts: a door with no target door
    // into its start room arrives at its start door. None by default.
    virtual Station_Start station_start() const { return {}; }
};
