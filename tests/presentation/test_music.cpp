// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "presentation/music_player.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {
int music_plays() {
    int n = 0;
    for (const auto& s : played_sounds()) n += s.name == "music" && s.from_source;
    return n;
}
}  // namespace

TEST(Music_Player, NeverRestartsWhilePlayingAndPlaysAgainAtFullGainAfter) {
    use_recording_engine();
    clear_played_sounds();
    Music_Player music;
    music.start();
    EXPECT_EQ(music_plays(), 1);
    EXPECT_FLOAT_EQ(music.get_countdown(), music.get_duration());
    if (music.get_duration() <= 0) {
        music.start();
        EXPECT_EQ(music_plays(), 2) << "an empty track starts again every time";
        return;
    }
    music.set_gain(0.25f);
    music.start();
    EXPECT_EQ(music_plays(), 1);
    EXPECT_FLOAT_EQ(played_sounds().back().gain, 1.0f);

    for (float t = 0; t <= music.get_duration() + 0.03f; t += 0.03f) music.tick(0.03f);
    EXPECT_LE(music.get_countdown(), 0.0f);
    music.start();
    EXPECT_EQ(music_plays(), 2);
    EXPECT_FLOAT_EQ(played_sounds().back().gain, 1.0f);
}
