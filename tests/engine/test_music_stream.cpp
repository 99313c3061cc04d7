// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The streamed music, mixed as the mixer's thread would mix it: a looping
// track repeats sample for sample with no seam, a track that does not loop
// falls silent at its end, a crossfade hands over wholly to the new track,
// and a file that is no Ogg Vorbis is refused without a sound.
#include "engine/audio/music_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/audio/ogg_info.h"

using Varno::Music_Stream;
using Varno::String;

namespace {

constexpr int rate = 44100;

String asset(const char* name) { return String(PELMORA_SOURCE_DIR) + "/assets/sounds/" + name; }

int frames_of(const String& path) {
    Varno::Ogg_Info info;
    // Adding 0.5 rounds to the nearest frame, since seconds times rate may land just under a whole
    // number. The count is in the file's own rate, so the loop test, which uses it as an offset
    // into the output, needs a file recorded at `rate`. An unreadable file gives 0.
    return Varno::read_ogg_info(path, info) ? int(info.seconds * float(info.rate) + 0.5f) : 0;
}

// `frames` frames of mono output, in pieces of the mixer's usual size.
std::vector<std::int16_t> mix(Music_Stream& stream, int frames) {
    std::vector<std::int16_t> out(std::size_t(frames), 0);
    constexpr int piece = 1024;
    // The last piece is shorter when the count is no multiple of 1024: 2500 frames go as 1024,
    // 1024 and 452. The stream takes a length in bytes, two for each mono sample.
    for (int at = 0; at < frames; at += piece) {
        const int n = std::min(piece, frames - at);
        stream.mix(reinterpret_cast<unsigned char*>(out.data() + at), n * 2);
    }
    return out;
}

// The range is half open and cut off at the vector's end, so an empty range counts as silent.
bool silent(const std::vector<std::int16_t>& v, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < v.size(); ++i)
        if (v[i] != 0) return false;
    return true;
}

}  // namespace

TEST(Music_Stream, ALoopRepeatsSampleForSampleAndAOneShotEndsInSilence) {
    const String file = asset("menu_select.ogg");
    const int length = frames_of(file);
    ASSERT_GT(length, 1000);
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        Music_Stream stream;
        stream.set_format(rate, 1);
        ASSERT_TRUE(stream.play(file, loop, 0));
        const auto out = mix(stream, 3 * length + 500);
        // Without this check an all-zero output would pass the loop comparison below.
        ASSERT_FALSE(silent(out, 0, std::size_t(length)));
        // Comparing each sample with the one a track length later covers the whole output: the
        // last index is 3 x length + 499.
        if (loop) {
            // Round the loop point and again: the very same samples, no gap.
            for (int i = 0; i < 2 * length + 500; ++i)
                ASSERT_EQ(out[std::size_t(i + length)], out[std::size_t(i)]) << i;
            EXPECT_TRUE(stream.playing());
        } else {
            EXPECT_TRUE(silent(out, std::size_t(length), out.size()));
            EXPECT_FALSE(stream.playing());
        }
    }
}

TEST(Music_Stream, ACrossfadeEndsWithTheNewTrackAloneAndTheGainSlidesWithoutAJump) {
    const String a = asset("respawn.ogg"), b = asset("disk.ogg");
    const int fade_frames = rate / 10;
    Music_Stream both, alone;
    both.set_format(rate, 1);
    alone.set_format(rate, 1);
    ASSERT_TRUE(both.play(a, true, 0));
    // The first track has to be sounding already, or the next play would have nothing to fade
    // from.
    mix(both, 5000);
    ASSERT_TRUE(both.play(b, true, 0.1f));
    // The second track starts at its beginning in both streams, so the same index is the same
    // moment of it in each.
    ASSERT_TRUE(alone.play(b, true, 0));
    const auto mixed = mix(both, 3 * fade_frames);
    const auto clean = mix(alone, 3 * fade_frames);
    bool differs_while_fading = false;
    for (int i = 0; i < fade_frames; ++i) differs_while_fading |= mixed[std::size_t(i)] != clean[std::size_t(i)];
    EXPECT_TRUE(differs_while_fading);
    // The fade takes 4410 frames, and one more is allowed for its end. From there the samples must
    // be equal, not just close, so the old track adds nothing and the new one is at full gain.
    for (int i = fade_frames + 1; i < 3 * fade_frames; ++i)
        ASSERT_EQ(mixed[std::size_t(i)], clean[std::size_t(i)]) << i;

    // Ducked to nothing: there within the slide's 20 ms, never in one step.
    alone.set_gain(0);
    const auto ducked = mix(alone, rate / 20);
    // 50 ms are mixed, and silence is required from 25 ms on, a little after the slide's end.
    EXPECT_TRUE(silent(ducked, std::size_t(rate / 40), ducked.size()));
    int biggest_step = 0;
    for (std::size_t i = 1; i < ducked.size(); ++i)
        biggest_step = std::max(biggest_step, std::abs(int(ducked[i]) - int(ducked[i - 1])));
    EXPECT_LT(biggest_step, 8000);
}

TEST(Music_Stream, AFileThatIsNoOggVorbisIsRefusedAndTheMusicFadesOut) {
    const String bad = "/tmp/pelmora_music_stream_" + std::to_string(::getpid()) + ".ogg";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"text", "not a sound at all\n"}, {"the Ogg capture pattern alone", "OggS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(bad, std::ios::binary) << c.bytes;
        Music_Stream stream;
        stream.set_format(rate, 2);
        ASSERT_TRUE(stream.play(asset("disk.ogg"), true, 0));
        EXPECT_FALSE(stream.play(bad, true, 0));
        // Filled with ones, so the silence found below must have been written by the mix and not
        // left over from the buffer.
        std::vector<std::int16_t> out(2048, 1);
        stream.mix(reinterpret_cast<unsigned char*>(out.data()), int(out.size() * 2));
        EXPECT_TRUE(silent(out, 0, out.size()));
        EXPECT_FALSE(stream.playing());
    }
    EXPECT_FALSE(Music_Stream().play("/nonexistent/music.ogg", true, 0));
    std::remove(bad.c_str());
}

TEST(Music_Stream, AMonoTrackFillsTheFrontOfADeviceOfAnyChannels) {
    for (const int channels : {1, 2, 4, 6}) {
        SCOPED_TRACE(channels);
        Music_Stream stream;
        stream.set_format(rate, channels);
        ASSERT_TRUE(stream.play(asset("disk.ogg"), true, 0));
        // The sevens show up any channel the mix leaves untouched: those past the second must come
        // back as 0.
        std::vector<std::int16_t> out(std::size_t(2000 * channels), 7);
        stream.mix(reinterpret_cast<unsigned char*>(out.data()), int(out.size() * 2));
        bool sound = false;
        for (std::size_t f = 0; f < 2000; ++f) {
            const std::int16_t* frame = &out[f * std::size_t(channels)];
            // One nonzero sample is enough. It keeps a silent stream from passing, since equal
            // zeros would satisfy the channel checks.
            sound |= frame[0] != 0;
            if (channels > 1) {
                ASSERT_EQ(frame[1], frame[0]) << f;
            }
            for (int c = 2; c < channels; ++c) ASSERT_EQ(frame[c], 0) << f;
        }
        EXPECT_TRUE(sound);
    }
}
