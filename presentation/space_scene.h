// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The station seen from outside, for the title and the ending: the planet,
// the station turning on its hub and, at the end, the astronaut drifting
// away from it. Pictures only, in window pixels over the star field.
#pragma once

#include "engine/core/types.h"

// The station turns once in this many seconds; its picture moves on in
// whole degrees, so most frames draw the same and the partial redraw has
// little to do.
constexpr float station_turn_seconds = 48.0f;
// The station's angle in degrees for a time, in whole degrees.
float station_angle_degrees(float seconds);

// Behind the title's buttons: the planet low on the right, the station
// turning above it.
void render_title_scene(const Varno::Point2i& window, float seconds);

// The drift out, `seconds` after the game ended: the station falls away
// and shrinks, the astronaut tumbles off toward the viewer's left.
void render_ending_scene(const Varno::Point2i& window, float seconds);
