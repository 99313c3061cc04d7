// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/sound_effects.h"

#include <set>

#include "engine/sound.h"
#include "tests/world/world_fixture.h"

using Varno::String;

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
    } cases[] = {{0, "jump", 3}, {3, "trigger_up", 0}, {9, "rocket", 3}, {10, "chord", 27},
                 {12, "opening", 0}, {13, "", -1}, {-1, "", -1}};
    for (const auto& c : cases) {
        std::set<String> heard;
        for (int i = 0; i < 600; ++i) {
            Varno::clear_played_sounds();
            play_game_sound(c.number);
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
        for (int n = 1; n <= c.variants; ++n) all.insert(c.base + std::to_string(n));
        EXPECT_EQ(heard, all) << c.number;  // every variant, and nothing else (no 0, no n + 1)
    }
}
