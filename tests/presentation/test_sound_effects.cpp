// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/sound_effects.h"

#include <set>

#include "engine/audio/sound.h"
#include "tests/world/world_fixture.h"

using Varno::String;

// These are the numbers the sample rand of the C standard gives for seed 1: 1 * 1103515245 + 12345
// = 1103527590, and dividing by 65536 gives 16838.
TEST(Game_Random, IsTheClassicGenerator) {
    seed_game_random(1);
    const int expected[] = {16838, 5758, 10113, 17515};
    for (const int e : expected) EXPECT_EQ(game_random(), e);
}

TEST(Play_Game_Sound, NamesAndVariants) {
    use_recording_engine();
    seed_game_random(7);
    struct Case {
        int number;
        String base;
        int variants;  // 0: the name alone; -1: nothing played
    } cases[] = {{0, "jump", 3},       {3, "trigger_up", 0}, {9, "rocket", 3},
                 {10, "chord", 27},    {12, "opening", 0},   {13, "step_metal", 4},
                 {17, "ladder", 4},    {19, "cannon", 3},    {22, "laserdisk_gate_open", 0},
                 {30, "menu_back", 0}, {31, "", -1},         {-1, "", -1}};
    for (const auto& c : cases) {
        // A set drops repeats, so after many plays it holds the different names heard. With 27
        // chords picked about evenly, 600 plays leave almost no chance of missing one, and the
        // fixed seed makes the run repeatable.
        std::set<String> heard;
        for (int i = 0; i < 600; ++i) {
            // Cleared before each play, so the record holds just the sound of this call.
            Varno::clear_played_sounds();
            play_game_sound(c.number);
            // Numbers at either side of the table, -1 and 31, must be silent. One try shows it,
            // and the check after the loop skips the comparison of names.
            if (c.variants < 0) {
                EXPECT_TRUE(Varno::played_sounds().empty()) << c.number;
                break;
            }
            ASSERT_EQ(Varno::played_sounds().size(), 1u);
            heard.insert(Varno::played_sounds()[0].name);
        }
        if (c.variants < 0) continue;
        std::set<String> all;
        if (c.variants == 0) all.insert(c.base);
        // Variants count from 1, so "jump" with 3 expects jump1, jump2 and jump3, while a count of
        // 0 expects the bare name.
        for (int n = 1; n <= c.variants; ++n) all.insert(c.base + std::to_string(n));
        EXPECT_EQ(heard, all) << c.number;  // every variant, and nothing else (no 0, no n + 1)
    }
}

TEST(Play_Game_Sound, AddedSoundsPickVariantsWithoutTouchingGameRandom) {
    // A footstep or a crawler's tick must not change what the game's own
    // randomness gives next, or every trace and route would change with them.
    use_recording_engine();
    seed_game_random(5);
    // Notes the first number after seed 5, then seeds again and plays 5 * 20 = 100 sounds. If even
    // one of them drew from the game's generator, the next number would be a later one of the
    // sequence.
    const int first = game_random();
    seed_game_random(5);
    for (const int n : {Sound::step_carpet, Sound::ladder, Sound::crawler, Sound::cannon, Sound::menu_move})
        for (int i = 0; i < 20; ++i) play_game_sound(n);
    EXPECT_EQ(game_random(), first);

    // and the variants they pick come again after the same seed
    const auto picks = [] {
        std::vector<String> names;
        Varno::clear_played_sounds();
        for (int i = 0; i < 12; ++i) play_game_sound(Sound::step_soil);
        for (const auto& p : Varno::played_sounds()) names.push_back(p.name);
        return names;
    };
    // Seeding the game's generator must also restart whatever picks the variants, or the two lists
    // of twelve names would differ.
    seed_game_random(9);
    const auto a = picks();
    seed_game_random(9);
    EXPECT_EQ(picks(), a);
}

TEST(Zone_Sounds, FloorsAndTracks) {
    struct Case {
        const char* zone;
        int footstep;
        const char* music;
    } cases[] = {
        {"crew", Sound::step_carpet, "music_crew"},
        {"hub", Sound::step_metal, "music_hub"},
        {"engineering", Sound::step_grating, "music_engineering"},
        {"garden", Sound::step_soil, "music_garden"},
        {"archive", Sound::step_carpet, "music_archive"},
        {"hull", Sound::step_metal, "music_hull"},
        {"", Sound::step_metal, ""},
        {"Crew", Sound::step_metal, ""},  // exact words only
    };
    // An id that is not known, the empty one included, falls back to the metal step and to no
    // track.
    for (const auto& c : cases) {
        EXPECT_EQ(footstep_sound(c.zone), c.footstep) << c.zone;
        EXPECT_EQ(zone_music(c.zone), c.music) << c.zone;
    }
}
