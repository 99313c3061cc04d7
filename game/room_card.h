// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the play state draws over the room besides the HUD: the card with a
// room's name (and its zone's) on the first visit, the wipe through a door
// and the progress line of the pause menu. Pictures only: nothing here is
// read by the game's logic.
#pragma once

#include <array>
#include <vector>

#include "engine/core/types.h"

class Room;

// A room's name for players: its "title" property, else one made from its
// file name ("room_gate_yard" reads "Gate yard").
Varno::String room_title(const Room& room);
Varno::String title_from_file_name(const Varno::String& room_name);
// The zone of a zone id ("crew" reads "Crew Ring"); empty for none, and the
// id itself for one this build does not know.
Varno::String zone_title(const Varno::String& zone_id);

constexpr float room_card_seconds = 2.0f;
constexpr float room_card_fade_in = 0.25f, room_card_fade_out = 0.5f;

struct Room_Card {
    Varno::String title;
    Varno::String zone;
    float shown_at = -1;  // logic time it came up; below 0: none yet
    // 0 before and after its two seconds, 1 between the fades.
    float opacity(float now) const;
    bool showing(float now) const { return opacity(now) > 0; }
};

// Over the viewport, in its pixels.
void render_room_card(const Room_Card& card, float now, const std::array<float, 4>& viewport);

// The wipe through a door: the new room is uncovered from the side the
// player came in by, over door_wipe_seconds of the play clock.
constexpr float door_wipe_seconds = 0.35f;
// Share of the view's width still covered, 1 at the start and 0 at the
// end; 0 for an elapsed time below 0 (no door passed).
float door_wipe_cover(float elapsed);
// from_left: the player came in on the left, so the picture opens rightward.
void render_door_wipe(float elapsed, bool from_left, const std::array<float, 4>& viewport);

// The pause menu's lines of progress.
Varno::String progress_summary(int rooms_seen, int rooms_total, std::size_t disks, float seconds_played, int deaths);
// How many rooms the station has: the room files the game can read,
// shipped and edited, without the template.
int count_station_rooms();
