// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the disk and the laserdisk share while they wait and when they are
// taken: a sparkle every 0.4 s until the player touches them, then a burst of
// sparks and of pieces of their own picture, the "disk" sound and a shake of
// the pad. Each kind keeps its own state and says what taking it means.
#pragma once

#include <functional>
#include <memory>

#include "entities/entity_base.h"

// The sparkle period of the collectibles, in seconds.
constexpr float collectible_sparkle_period = 0.4f;

// One waiting step of `item` in `owner`. When the room's player touches it,
// `taken` records the taking first, then the burst of `pieces` sparks is
// spawned, the sound plays and the player's pad motors are set to `rumble`.
// Otherwise `clock` runs on and a sparkle is spawned each time it passes
// `last_sparkle` by a period.
void take_when_touched(const Entity_Base& item, const std::shared_ptr<Room>& owner, float seconds, float& clock,
                       float& last_sparkle, Entity_List& spawned, const Varno::String& pieces, float rumble,
                       const std::function<void()>& taken);
