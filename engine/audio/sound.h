// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound on SDL_mixer. Buffers come by name from assets/sounds.txt
// ("name path.ogg"); play_sound fires a one-shot effect on a free channel,
// while a Sound_Source (the music, for one) keeps a channel of its own that
// effects never take. With no sound device everything plays silently.
// Headless runs record what was played, for tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

class Sound_Buffer {
public:
    Sound_Buffer() = default;
    Sound_Buffer(const Sound_Buffer&) = delete;
    Sound_Buffer& operator=(const Sound_Buffer&) = delete;

    const String& get_name() const { return name; }
    // Length in seconds (0 for a missing sound).
    float get_duration() const { return seconds; }
    float duration() const { return seconds; }
    // True when nothing can be played from it (missing name or bad file).
    bool empty() const { return !chunk && !silent_ok; }

private:
    friend class Sounds;
    friend class Sound_Source;
    friend void play_sound(const String&, float, float, const Point3f&, const Vector3f&);
    String name;
    bool loaded = false;
    float seconds = 0;
    void* chunk = nullptr;   // Mix_Chunk*, null without a device
    bool silent_ok = false;  // listed and readable, but no device to play on
    String measured_from;    // the file its length was read from while decoding waits
};

class Sounds {
public:
    // Never fails: a name that is not listed (or whose file cannot be read)
    // warns once and gives an empty buffer that plays nothing. The buffer
    // stays at the same address for the whole run.
    Sound_Buffer& operator[](const String& name);
    void reload();
    // Names a sound file without the list (tools and tests); a buffer of
    // that name already handed out loads the new file.
    void set_entry(const String& name, const String& path);
    // Frees the loaded sounds; buffers handed out stay valid and load again
    // on their next use.
    void unload();
    // Until the first frame is shown, an Ogg sound handed out is not decoded
    // yet (its length comes from the file's headers): it is decoded when
    // decoding resumes, after that frame, or when a voice plays it. An effect
    // played before then starts with that frame.
    void defer_decoding() { deferring = true; }
    void resume_decoding();
    // The file listed for a name; empty when it is not listed.
    String path_of(const String& name);

private:
    friend class Sound_Source;
    friend void play_sound(const String&, float, float, const Point3f&, const Vector3f&);
    friend void play_music(const String&, bool, float);
    friend void stop_music(float);
    void ensure_listed();
    void load(Sound_Buffer& buffer);
    // The buffer, decoded whether or not decoding is deferred.
    Sound_Buffer& decoded(const String& name);
    bool listed = false;
    bool deferring = false;
    struct Waiting_Effect {
        String name;
        float gain;
    };
    std::vector<Waiting_Effect> waiting_effects;  // played while decoding waits
    struct Waiting_Music {
        String path;
        bool loop = true;
        float fade = 0;
        bool stop = false;
    };
    std::optional<Waiting_Music> waiting_music;  // the sound device opens after the first frame
    std::map<String, String> entries;            // name -> path
    std::map<String, std::unique_ptr<Sound_Buffer>> buffers;
};

Sounds& get_Sounds();

// A voice that plays one buffer at a time on its own channel.
class Sound_Source {
public:
    Sound_Source() = default;
    ~Sound_Source();
    Sound_Source(const Sound_Source&) = delete;
    Sound_Source& operator=(const Sound_Source&) = delete;

    void set_buffer(const Sound_Buffer& buffer_) { buffer = &buffer_; }
    // 0 to 1; takes effect at once on a playing sound.
    void set_gain(float gain_);
    float get_gain() const { return gain; }
    // From the start; a sound already playing restarts.
    void play();
    void stop();
    bool is_playing() const;

private:
    const Sound_Buffer* buffer = nullptr;
    float gain = 1;
    int channel = -1;
};

// Plays a sound once. Pitch, position and velocity are taken but the mixer
// plays every sound flat and unplaced.
void play_sound(const String& name, float pitch = 1, float gain = 1, const Point3f& position = Point3f(),
                const Vector3f& velocity = Vector3f());

// The music: one track at a time, read from its file as it plays rather
// than decoded whole, fading in over fade_seconds while the one before fades
// out. A looping track runs from its end on into its start; one that does not
// loop stops at its end. A name that is not listed fades the music out.
void play_music(const String& name, bool loop = true, float fade_seconds = 0);
void stop_music(float fade_seconds = 0);
// 0 to 1 (a duck under a message, a fade), under the music volume.
void set_music_gain(float gain);
// Whether a track is heard now (false with no sound device).
bool music_playing();
// A listed sound's length in seconds from its file's headers, without
// decoding it; 0 when it is not listed or not readable.
float sound_seconds(const String& name);

// Effects and music volume, each 0 (silent) to 1; they scale every gain
// given. Read from the settings at first use; the menus store them.
void set_volumes(float effects, float music);
float effects_volume();
float music_volume();

// The sample rate and channels a sound file holds (WAV or Ogg Vorbis, read
// from its header); none when it does not say. The mixer opens at the rate
// of the sound files, so no sound is converted when it loads.
struct Sound_File_Format {
    int frequency = 0;
    int channels = 0;
};
std::optional<Sound_File_Format> sound_file_format(const String& path);

// Whether a sound device is open.
bool sound_device_open();
// Closes the device (end of the program, or a test that wants a fresh one).
void close_sound_device();

// What headless runs heard: every play_sound and Sound_Source::play, with
// the gain at the time (0 when muted). Kept in headless runs only.
struct Played_Sound {
    String name;
    float gain = 1;
    bool from_source = false;
    bool found = true;  // false: the name is not in the database
};
const std::vector<Played_Sound>& played_sounds();
void clear_played_sounds();

}  // namespace Varno
