// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped sounds: every name the game plays is an Ogg Vorbis file at the
// mixer's rate that the mixer loads, and the levels are balanced: the effects
// alike in loudness, the chords, the title theme and the music under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/ogg_info.h"
#include "engine/resource_check.h"
#include "engine/resources.h"
#include "presentation/sound_effects.h"

using Varno::String;

namespace {

constexpr int mixer_rate = 44100;
constexpr float effects_spread_db = 3.0f;  // from the effects' median
constexpr float under_effects_db = 4.0f;   // below the quietest effect

float db(float v) { return 20 * std::log10(std::max(v, 1e-9f)); }

bool is_background(const String& name) {
    return name.rfind("chord", 0) == 0 || name == "music" || name == "opening";
}

TEST(Shipped_Sounds, OggAtTheMixerRateWithEffectsAlikeAndTheMusicUnderThem) {
    std::map<String, String> files;
    for (const auto& w : Varno::read_asset_list("sounds.txt"))
        if (w.size() >= 2) files[w[0]] = Varno::asset_path(w[1]);

    std::map<String, float> loudness;
    for (const String& name : game_sound_names()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.count(name));
        Varno::Ogg_Info info;
        ASSERT_TRUE(Varno::read_ogg_info(files[name], info)) << files[name];
        EXPECT_EQ(info.rate, mixer_rate);
        EXPECT_GT(info.seconds, 0.02f);
        Varno::Sound_Level level;
        ASSERT_TRUE(Varno::measure_sound(files[name], level));
        EXPECT_LT(level.peak, 1.0f);
        loudness[name] = db(level.loudness);
    }

    std::vector<float> effects;
    for (const auto& [name, l] : loudness)
        if (!is_background(name)) effects.push_back(l);
    ASSERT_FALSE(effects.empty());
    std::sort(effects.begin(), effects.end());
    const float median = effects[effects.size() / 2];
    for (const auto& [name, l] : loudness) {
        if (is_background(name))
            EXPECT_LT(l, effects.front() - under_effects_db) << name;
        else
            EXPECT_NEAR(l, median, effects_spread_db) << name;
    }
}

TEST(Shipped_Sounds, TheMusicLengthIsKnownWithoutASoundDevice) {
    String music;
    for (const auto& w : Varno::read_asset_list("sounds.txt"))
        if (w.size() >= 2 && w[0] == "music") music = Varno::asset_path(w[1]);
    Varno::Ogg_Info info;
    ASSERT_TRUE(Varno::read_ogg_info(music, info));
    EXPECT_NEAR(info.seconds, 80.0f, 0.01f);
    EXPECT_FALSE(Varno::read_ogg_info(String(PELMORA_SOURCE_DIR) + "/assets/sounds.txt", info));
}

}  // namespace
