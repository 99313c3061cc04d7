// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/assists.h"

#include "engine/core/i18n.h"
#include <algorithm>

using Varno::String;

// Carries the assists between the stored settings and the game, and records which ones a game has
// used. Speed is clamped on the way in and on the way out, so an out-of-range value neither
// reaches play nor gets written. Assists_Used gathers through note, and assists_used_text turns
// the record into the ending's line.
Assists assists_from(const Varno::Settings& settings) {
    Assists a;
    a.game_speed = std::clamp(settings.game_speed, Assists::slowest_speed, Assists::normal_speed);
    a.harmless = settings.harmless_hazards;
    a.preview_all_jumps = settings.preview_all_jumps;
    return a;
}

void write_assists(const Assists& assists, Varno::Settings& settings) {
    settings.game_speed = std::clamp(assists.game_speed, Assists::slowest_speed, Assists::normal_speed);
    settings.harmless_hazards = assists.harmless;
    settings.preview_all_jumps = assists.preview_all_jumps;
}

Assists load_assists() { return assists_from(Varno::load_settings()); }

bool save_assists(const Assists& assists) {
    // Loading first keeps the settings that are not assists; only three fields are replaced.
    Varno::Settings s = Varno::load_settings();
    write_assists(assists, s);
    return Varno::save_settings(s);
}

void Assists_Used::note(const Assists& now) {
    // The record only ever tightens: speeds of 100, 70 and 90 leave 70, and a flag once set stays
    // set.
    slowest_speed = std::min(slowest_speed, now.game_speed);
    harmless = harmless || now.harmless;
    preview_all_jumps = preview_all_jumps || now.preview_all_jumps;
}

String assists_used_text(const Assists_Used& used) {
    if (!used.any()) return String();
    String parts;
    // Puts a comma before every part but the first, as in "game speed 70 %, harmless spikes and
    // foes".
    const auto add = [&](const String& part) { parts += (parts.empty() ? "" : ", ") + part; };
    if (used.slowest_speed < Assists::normal_speed)
        add(Varno::format_number(_("game speed %d %%"), used.slowest_speed));
    if (used.harmless) add(_("harmless spikes and foes"));
    if (used.preview_all_jumps) add(_("every jump's flight shown"));
    // TRANSLATORS: the ending's line on the help a game had; %s lists it.
    return Varno::format_text(_("Assists: %s"), parts);
}
