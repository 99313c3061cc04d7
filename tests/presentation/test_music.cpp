// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/sound.h"
#include "presentation/music_player.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {
// Counts only the recorded plays since the last clear_played_sounds, so a test must clear the
// record before it relies on the number. The condition adds 0 or 1 for each sound.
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
    // With a length of zero the countdown is already at its end, so a second start plays again at
    // once. The checks below need a track that lasts, hence the early return.
    if (music.get_duration() <= 0) {
        music.start();
        EXPECT_EQ(music_plays(), 2) << "an empty track starts again every time";
        return;
    }
    music.set_gain(0.25f);
    // No play is added here, so back() below is still the first one, recorded at gain 1.
    music.start();
    EXPECT_EQ(music_plays(), 1);
    EXPECT_FLOAT_EQ(played_sounds().back().gain, 1.0f);

    // The bound goes one tick past the length, so rounding in the summed 0.03 steps cannot leave a
    // rest on the countdown.
    for (float t = 0; t <= music.get_duration() + 0.03f; t += 0.03f) music.tick(0.03f);
    EXPECT_LE(music.get_countdown(), 0.0f);
    music.start();
    EXPECT_EQ(music_plays(), 2);
    EXPECT_FLOAT_EQ(played_sounds().back().gain, 1.0f);
}

TEST(Music_Player, ZoneTracksCrossfadeOnChangeAndWaitForTheEndMusic) {
    use_recording_engine();
    clear_played_sounds();
    // Empties the record after reading it, so each step sees only the tracks it started itself.
    const auto started = [] {
        std::vector<String> names;
        for (const auto& s : played_sounds())
            if (s.from_source) names.push_back(s.name);
        clear_played_sounds();
        return names;
    };
    // One player goes through all the steps, so their order matters: "music_hull" waits only
    // because "music" was entered just before it.
    Music_Player music;
    struct Step {
        const char* track;
        bool zone_default;
        std::vector<String> started;
        const char* now;
    } steps[] = {
        {"music_crew", true, {"music_crew"}, "music_crew"},
        {"music_crew", true, {}, "music_crew"},  // the same zone plays on
        {"music_hub", true, {"music_hub"}, "music_hub"},
        {"", true, {}, ""},                                      // a room of today's look is quiet
        {"music", false, {"music"}, "music"},                    // the end music, once
        {"music_hull", true, {}, "music"},                       // a zone's track waits for it to end
        {"music_title", false, {"music_title"}, "music_title"},  // a room's own music does not wait
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.track);
        music.enter(s.track, s.zone_default);
        EXPECT_EQ(started(), s.started);
        EXPECT_EQ(music.get_track(), s.now);
    }
}

TEST(Music_Player, DucksByEightDecibelsUnderAMessageAndComesBack) {
    use_recording_engine();
    Music_Player music;
    music.enter("music_garden");
    music.set_ducked(true);
    music.tick(0.1f);
    EXPECT_GT(music.get_duck(), Music_Player::duck_gain);  // it sinks, it does not jump
    for (int i = 0; i < 10; ++i) music.tick(0.03f);
    // A gain becomes decibels as 20 * log10(gain), so -8 dB is a gain of about 0.398. By now 0.1 +
    // 10 * 0.03 = 0.4 seconds have passed since the ducking began.
    EXPECT_NEAR(20 * std::log10(music.get_duck()), -8.0f, 0.05f);
    music.set_ducked(false);
    for (int i = 0; i < 10; ++i) music.tick(0.03f);
    EXPECT_FLOAT_EQ(music.get_duck(), 1.0f);
}
