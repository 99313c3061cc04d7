// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/music_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Varno {
namespace {
// Samples decoded at a time: some 23 ms of a mono track.
constexpr int decode_bytes = 4096;
// The overall gain slides there over this long rather than jumping.
constexpr float gain_slide_seconds = 0.02f;
}  // namespace

// One track in play: its decoder, its rate converter and its own fade. Once it is in voices, mix()
// advances it under the lock, while play() and stop() only set target and step.
struct Music_Stream::Voice {
    OggVorbis_File file{};
    bool open = false;
    bool loop = false;
    bool done = false;  // ended or faded out: closed by the game's thread
    float gain = 0;
    // 1 while the track is wanted, 0 once it is to fade out; playing() goes by this, not by the
    // gain.
    float target = 1;
    float step = 1;    // gain change per output frame
    double ratio = 1;  // file frames per output frame
    double fraction = 0;
    // The two file frames around the output position; fraction says how far between them it lies.
    float current[2] = {0, 0};
    float next[2] = {0, 0};
    bool primed = false;
    std::int16_t pcm[decode_bytes / 2];
    int pcm_frames = 0;
    int pcm_at = 0;
    int pcm_channels = 1;

    // ov_clear also closes the file; a voice whose ov_fopen failed has nothing to clear.
    ~Voice() {
        if (open) ov_clear(&file);
    }

    bool refill() {
        // Bounded because this runs on the mixer's thread: a looping file that decodes to nothing
        // would otherwise seek back to its start forever.
        for (int attempts = 0; attempts < 4; ++attempts) {
            int section = 0;
            const long n = ov_read(&file, reinterpret_cast<char*>(pcm), decode_bytes, 0, 2, 1, &section);
            if (n > 0) {
                // Asked after each read, since a chained file can change its channel count between
                // sections. A full stereo read of 4096 bytes gives 4096 / 2 / 2 = 1024 frames.
                const vorbis_info* info = ov_info(&file, section);
                pcm_channels = info ? std::max(1, info->channels) : 1;
                pcm_frames = int(n / 2 / pcm_channels);
                pcm_at = 0;
                if (pcm_frames > 0) return true;
            } else if (n == 0) {
                // The end of the file: a loop goes on from its first sample.
                if (!loop || ov_pcm_seek(&file, 0) != 0) return false;
            } else if (n != OV_HOLE) {
                // A hole is only a gap in the data, so the next attempt reads on; any other error
                // ends the track.
                return false;
            }
        }
        return false;
    }

    void read_frame(float out[2]) {
        if (pcm_at >= pcm_frames && !refill()) {
            done = true;
            out[0] = out[1] = 0;
            return;
        }
        const std::int16_t* f = pcm + pcm_at * pcm_channels;
        out[0] = f[0] / 32768.0f;
        out[1] = (pcm_channels > 1 ? f[1] : f[0]) / 32768.0f;
        ++pcm_at;
    }

    // One output frame, the file's rate converted by linear steps.
    void frame(float out[2]) {
        if (!primed) {
            read_frame(current);
            read_frame(next);
            primed = true;
        }
        // With ratio 0.5 (a 22050 Hz file on a 44100 Hz device) fraction runs 0, 0.5, 0: out is
        // the first frame, the midpoint to the second, then the second.
        const float t = float(fraction);
        out[0] = current[0] + (next[0] - current[0]) * t;
        out[1] = current[1] + (next[1] - current[1]) * t;
        fraction += ratio;
        while (fraction >= 1.0 && !done) {
            fraction -= 1.0;
            current[0] = next[0];
            current[1] = next[1];
            read_frame(next);
        }
    }
};

Music_Stream::Music_Stream() = default;

// Defined here, where Voice is complete, as deleting the voices requires.
Music_Stream::~Music_Stream() = default;

void Music_Stream::set_format(int rate_, int channels_) {
    std::lock_guard<std::mutex> hold(lock);
    // Both are divisors later, so neither may be zero.
    rate = std::max(1, rate_);
    channels = std::max(1, channels_);
}

bool Music_Stream::play(const String& path, bool loop, float fade_seconds) {
    auto voice = std::make_unique<Voice>();
    if (ov_fopen(path.c_str(), &voice->file) != 0) {
        stop(fade_seconds);
        return false;
    }
    voice->open = true;
    voice->loop = loop;
    const vorbis_info* info = ov_info(&voice->file, -1);
    {
        std::lock_guard<std::mutex> hold(lock);
        voice->ratio = info && info->rate > 0 ? double(info->rate) / double(rate) : 1.0;
        // A 2 s fade at 44100 Hz moves 1/88200 a frame; with no fade, a step of 1 silences the old
        // tracks on the next mixed frame.
        const float step = fade_seconds > 0 ? 1.0f / (fade_seconds * float(rate)) : 1.0f;
        for (auto& v : voices) {
            v->target = 0;
            v->step = step;
        }
        voice->gain = fade_seconds > 0 ? 0.0f : 1.0f;
        voice->step = step;
        voices.push_back(std::move(voice));
    }
    release_finished();
    return true;
}

void Music_Stream::stop(float fade_seconds) {
    {
        std::lock_guard<std::mutex> hold(lock);
        const float step = fade_seconds > 0 ? 1.0f / (fade_seconds * float(rate)) : 1.0f;
        for (auto& v : voices) {
            v->target = 0;
            v->step = step;
        }
    }
    release_finished();
}

void Music_Stream::set_gain(float gain_) {
    {
        std::lock_guard<std::mutex> hold(lock);
        gain = std::clamp(gain_, 0.0f, 1.0f);
    }
    release_finished();
}

bool Music_Stream::playing() const {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& v : voices)
        if (!v->done && v->target > 0) return true;
    return false;
}

// mix() only marks voices done; their files stay open until the next play(), stop() or set_gain()
// gets here, or the stream is destroyed.
void Music_Stream::release_finished() {
    std::vector<std::unique_ptr<Voice>> finished;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Moving leaves null pointers behind, which the erase below drops.
        for (auto& v : voices)
            if (v->done) finished.push_back(std::move(v));
        voices.erase(std::remove(voices.begin(), voices.end(), nullptr), voices.end());
    }
    // The files close here, outside the mixer's lock.
}

void Music_Stream::mix(unsigned char* stream, int bytes) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::memset(stream, 0, std::size_t(std::max(bytes, 0)));
    std::lock_guard<std::mutex> hold(lock);
    const int frames = bytes / int(sizeof(std::int16_t)) / channels;
    // At 44100 Hz this is 1/882 a frame, so a sweep from 0 to 1 takes 882 frames.
    const float slide = 1.0f / (gain_slide_seconds * float(rate));
    for (int i = 0; i < frames; ++i) {
        float sum[2] = {0, 0};
        for (auto& v : voices) {
            if (v->done) continue;
            float f[2];
            v->frame(f);
            if (v->gain < v->target)
                v->gain = std::min(v->target, v->gain + v->step);
            else if (v->gain > v->target)
                v->gain = std::max(v->target, v->gain - v->step);
            sum[0] += f[0] * v->gain;
            sum[1] += f[1] * v->gain;
            // Both are tested because a track fading in also starts at gain 0, but with target 1.
            if (v->target <= 0 && v->gain <= 0) v->done = true;
        }
        if (gain_now < gain)
            gain_now = std::min(gain, gain_now + slide);
        else if (gain_now > gain)
            gain_now = std::max(gain, gain_now - slide);
        const auto sample = [&](float v) {
            // Two tracks crossfading can sum past full scale; the clamp comes before the cast,
            // which is undefined for a float outside the 16-bit range.
            return std::int16_t(std::clamp(v * gain_now * 32767.0f, -32768.0f, 32767.0f));
        };
        std::int16_t* frame = out + std::size_t(i) * std::size_t(channels);
        if (channels == 1) {
            frame[0] = sample((sum[0] + sum[1]) * 0.5f);
        } else {
            // Left and right; a device of more channels has them in front, the rest quiet.
            frame[0] = sample(sum[0]);
            frame[1] = sample(sum[1]);
        }
    }
}

}  // namespace Varno
