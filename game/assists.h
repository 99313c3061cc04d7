// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Assists that let more players finish: a slower game (100 % down to 50 %:
// each logic step takes longer in real time, so what happens at each step
// stays the same), spikes and foes that push the player back instead of
// killing, and the flight shown for running and standing jumps as well as
// for aimed ones. Kept with the settings; the ending names those used.
#pragma once

#include "engine/core/settings.h"
#include "engine/core/types.h"

struct Assists {
    static constexpr int normal_speed = 100;
    static constexpr int slowest_speed = Varno::min_game_speed;
    static constexpr int speed_step = 10;

    int game_speed = normal_speed;  // percent
    bool harmless = false;
    bool preview_all_jumps = false;

    bool any() const { return game_speed < normal_speed || harmless || preview_all_jumps; }
    // Real seconds of one logic second: 1 at full speed, 2 at half.
    float real_seconds_per_logic_second() const { return float(normal_speed) / float(game_speed); }
    friend bool operator==(const Assists&, const Assists&) = default;
};

Assists assists_from(const Varno::Settings& settings);
void write_assists(const Assists& assists, Varno::Settings& settings);
Assists load_assists();
bool save_assists(const Assists& assists);

// Which assists a game has used so far: the slowest speed it ran at and
// whether the others were ever on while it ran.
struct Assists_Used {
    int slowest_speed = Assists::normal_speed;
    bool harmless = false;
    bool preview_all_jumps = false;

    void note(const Assists& now);
    bool any() const { return slowest_speed < Assists::normal_speed || harmless || preview_all_jumps; }
    friend bool operator==(const Assists_Used&, const Assists_Used&) = default;
};

// "Assists: game speed 70 %, spikes and foes push back" for the ending;
// empty when none was used.
Varno::String assists_used_text(const Assists_Used& used);
