// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped sounds: every name the game plays is an Ogg Vorbis file at the
// mixer's rate that the mixer loads, and the levels are balanced: the effects
// alike in loudness, the chords, the title theme and the music under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/ogg_info.h"
#include "engine/core/resource_check.h"
#include "engine/core/resources.h"
#include "presentation/sound_effects.h"

using Varno::String;

namespace {

constexpr int mixer_rate = 44100;
constexpr float effects_spread_db = 3.0f;  // from the median of its class
constexpr float under_effects_db = 4.0f;   // below the quietest full effect
constexpr float tail_under_db = 30.0f;     // an effect's last 5 ms, below its loudest 50 ms
constexpr float shortest_loop = 60.0f, longest_loop = 120.0f;

float db(float v) { return 20 * std::log10(std::max(v, 1e-9f)); }

bool starts_with(const String& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// Background sounds sit under every effect; quiet effects (feet, hands,
// crawlers, the message panel and the menus) sit well under the full ones
// (the jump, the death, the levers).
enum class Level_Class { full, quiet, background };

Level_Class level_class(const String& name) {
    if (starts_with(name, "chord") || starts_with(name, "music") || name == "opening") return Level_Class::background;
    for (const char* p : {"step_", "ladder", "crawler", "message_", "menu_"})
        if (starts_with(name, p)) return Level_Class::quiet;
    return Level_Class::full;
}

bool loops(const String& name) { return starts_with(name, "music_"); }

float median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0f : v[v.size() / 2];
}

TEST(Shipped_Sounds, OggAtTheMixerRateWithEffectsAlikeAndTheMusicUnderThem) {
    std::map<String, String> files;
    for (const auto& w : Varno::read_asset_list("sounds.txt"))
        if (w.size() >= 2) files[w[0]] = Varno::asset_path(w[1]);

    std::vector<String> names = game_sound_names();
    for (const String& track : game_music_names()) names.push_back(track);
    std::vector<String> measured, paths;
    for (const String& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.count(name));
        Varno::Ogg_Info info;
        ASSERT_TRUE(Varno::read_ogg_info(files[name], info)) << files[name];
        EXPECT_EQ(info.rate, mixer_rate);
        EXPECT_GT(info.seconds, 0.02f);
        if (loops(name)) {
            // Streamed, never loaded whole; tools/analyse_sounds.py measures them.
            EXPECT_GE(info.seconds, shortest_loop);
            EXPECT_LE(info.seconds, longest_loop);
        } else {
            measured.push_back(name);
            paths.push_back(files[name]);
        }
    }

    const auto levels = Varno::measure_sounds(paths);
    std::map<String, float> loudness;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const String& name = measured[i];
        SCOPED_TRACE(name);
        ASSERT_TRUE(levels[i].has_value());
        const Varno::Sound_Level& level = *levels[i];
        EXPECT_LT(level.peak, 1.0f);
        loudness[name] = db(level.loudness);
        if (name != "music") {
            // No click at either end: it starts from silence and dies away.
            EXPECT_LT(level.first, 0.01f);
            EXPECT_LT(db(level.last), db(level.loudness) - tail_under_db);
        }
    }

    std::map<Level_Class, std::vector<float>> by_class;
    for (const auto& [name, l] : loudness) by_class[level_class(name)].push_back(l);
    const std::vector<float>& full = by_class[Level_Class::full];
    ASSERT_FALSE(full.empty());
    const float quietest_full = *std::min_element(full.begin(), full.end());
    const float full_median = median(full), quiet_median = median(by_class[Level_Class::quiet]);
    EXPECT_LT(quiet_median, full_median - under_effects_db);
    for (const auto& [name, l] : loudness) {
        switch (level_class(name)) {
        case Level_Class::background: EXPECT_LT(l, quietest_full - under_effects_db) << name; break;
        case Level_Class::quiet: EXPECT_NEAR(l, quiet_median, effects_spread_db) << name; break;
        case Level_Class::full: EXPECT_NEAR(l, full_median, effects_spread_db) << name; break;
        }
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
