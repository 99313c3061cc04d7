// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the game's sounds and music; which sound is which, and its
// variants, are world/sounds.h.
#pragma once

#include "engine/core/types.h"
#include "world/sounds.h"

// Crossfades the music to a theme ("music_title", "music_ending"), looping.
void play_theme(const Varno::String& name, float fade_seconds);

// Plays the numbered sound once, picking a variant where the sound has several.
void play_game_sound(int number);

// Plays a sound by the name sound_name gave it.
void play_sound_named(const Varno::String& name);
