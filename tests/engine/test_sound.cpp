// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound: what headless runs record, missing names, and the real mixer path
// through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/asset_lists.h"
#include "engine/core/file_read.h"
#include "engine/core/headless.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/ogg_info.h"
#include "engine/audio/sound.h"

using namespace Varno;

namespace {

// Whether the mixer has a device open; the library is loaded as the game loads it.
bool mixer_device_open(int& frequency, Uint16& format, int& channels) {
    // The library pointer can be null, so it is tested first. SDL_mixer's query returns how many
    // times the device is open, 0 for closed, and the three outputs mean something only when this
    // returns true.
    const Mixer_Library* mixer = mixer_library();
    return mixer && mixer->QuerySpec(&frequency, &format, &channels) != 0;
}

// A 16-bit mono WAV of a sine tone.
void write_tone(const std::string& path, float seconds, int rate = 22050) {
    // Half a second at 22050 Hz gives 11025 samples.
    const int samples = int(seconds * float(rate));
    std::vector<int16_t> pcm(static_cast<std::size_t>(samples));
    // A peak of 12000 is far above the 1000 that the disk driver test counts as loud, and two
    // copies mixed on top of each other reach 24000, still inside the 16-bit limit of 32767.
    for (int i = 0; i < samples; ++i) pcm[std::size_t(i)] = int16_t(12000 * std::sin(i * 2 * 3.14159f * 440 / rate));
    const uint32_t data_bytes = uint32_t(samples * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples. For half a second that is 36 + 22050 = 22086.
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    // Bytes per second: two for each sample of the one channel, so 44100 at 22050 Hz. The next two
    // fields, 2 bytes per frame and 16 bits per sample, have to agree with it.
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), data_bytes);
}

// The process id keeps test processes running side by side out of each other's files. It goes
// after the extension, so the path does not end in ".wav". Nothing is created here; the caller
// makes a file or a folder of the path.
std::filesystem::path temp_file(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

std::string shipped_sound(const char* name) { return std::string(PELMORA_SOURCE_DIR) + "/assets/sounds/" + name; }

// A file that cannot be opened gives an empty string, not an error.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Sound_Test, MissingNamesPlayNothingAndAreMarked) {
    Headless::enable();
    // The list of played sounds is shared by the whole process; without clearing it the count
    // below would include earlier tests.
    clear_played_sounds();
    Sound_Buffer& missing = get_Sounds()["no_such_sound_anywhere"];
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(missing.get_duration(), 0);
    EXPECT_EQ(&get_Sounds()["no_such_sound_anywhere"], &missing);  // same buffer, no second warning
    play_sound("no_such_sound_anywhere", 1, 0.5f);
    Sound_Source source;
    source.play();  // no buffer at all
    EXPECT_FALSE(source.is_playing());
    // Both attempts are recorded although neither could be heard: first the missing name, marked
    // as not found and with the gain it was asked for, then the source that had no buffer.
    ASSERT_EQ(played_sounds().size(), 2u);
    EXPECT_FALSE(played_sounds()[0].found);
    EXPECT_FLOAT_EQ(played_sounds()[0].gain, 0.5f);
    EXPECT_TRUE(played_sounds()[1].from_source);
}

TEST(Sound_Test, DurationComesFromTheFile) {
    Headless::enable();
    const auto wav = temp_file("pelmora-duration.wav");
    write_tone(wav, 0.5f);
    get_Sounds().set_entry("test_duration", wav);
    // 11025 samples at 22050 Hz last 0.5 s.
    EXPECT_NEAR(get_Sounds()["test_duration"].get_duration(), 0.5f, 0.01f);
    std::filesystem::remove(wav);
}

TEST(Sound_Test, DiskDriverReceivesTheMixedSound) {
    Headless::enable();
    const auto wav = temp_file("pelmora-tone.wav");
    const auto out = temp_file("pelmora-disk.raw");
    write_tone(wav, 0.3f);
    std::filesystem::remove(out);

    const char* old_driver = std::getenv("SDL_AUDIODRIVER");
    // A copy is needed because the pointer from getenv may no longer hold the old value once
    // setenv has changed the variable.
    const std::string saved = old_driver ? old_driver : "";
    // SDL chooses its driver when audio starts, so the device has to be closed before the
    // variables change; one left open would go on using the earlier driver.
    close_sound_device();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // The disk driver waits this many milliseconds between buffers instead of a buffer's playing
    // time, so the test need not last as long as the sound.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_TRUE(sound_device_open());
    // Full volume for both, so that the loudness counted below does not depend on volumes set
    // earlier.
    set_volumes(1, 1);

    get_Sounds().set_entry("test_tone", wav);
    Sound_Source source;
    source.set_buffer(get_Sounds()["test_tone"]);
    source.play();
    // The tone goes out twice, once through a source and once as a plain effect, so both ways of
    // playing run against a real mixer.
    play_sound("test_tone");
    // Wait for the mixer to finish (no time is asserted; the loop is bounded).
    for (int i = 0; i < 400 && source.is_playing(); ++i) SDL_Delay(10);
    // The loop above watches only the source and gives up after 400 waits of 10 ms, about 4 s.
    // This gives the plain effect and the last buffers time to reach the file.
    SDL_Delay(50);
    // Closing comes before reading, so the driver has finished with the output file.
    close_sound_device();
    if (old_driver)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Samples are put together low byte first. The casts to uint8_t stop a low byte of 0x80 or
        // more from being sign-extended over the high one.
        const int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (std::abs(s) > 1000) ++loud;
    }
    // Silence would count 0, while the 0.3 s tone has 6615 samples at its own rate, most of them
    // louder than 1000.
    EXPECT_GT(loud, 1000u);
    std::filesystem::remove(wav);
    std::filesystem::remove(out);
}

TEST(Sound_Test, FileFormatIsReadFromWavAndOggHeaders) {
    const auto path = temp_file("pelmora-format");
    const auto write = [&](const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before it is read back.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };
    const auto le32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // A whole 16-bit PCM format chunk. The byte rate and frame size follow from the arguments: two
    // channels at 44100 Hz give 176400 bytes per second and 4 bytes per frame.
    const auto fmt = [&](uint16_t channels, uint32_t rate) {
        return std::string("fmt ") + le32(16) + le16(1) + le16(channels) + le32(rate) + le32(rate * 2 * channels) +
               le16(uint16_t(2 * channels)) + le16(16);
    };
    // A page header with one segment (the 30-byte identification packet).
    const std::string ogg_page = std::string("OggS") + std::string(22, '\0') + "\x01\x1e";
    // The page promises a packet of 30 bytes, but this stops after the rate, at 1 + 6 + 4 + 1 + 4
    // = 16. Channels and rate can be read from it, and still it must give no format.
    const std::string ogg_head = ogg_page + "\x01vorbis" + le32(0) + std::string(1, '\1') + le32(44100);
    struct Case {
        const char* what;
        std::string bytes;
        int frequency, channels;  // 0: no format
    };
    // The LIST chunk has an odd length of 3, so a padding byte follows "abc"; a reader that does
    // not skip it misses the format chunk behind it.
    const Case cases[] = {
        {"WAV, 22.05 kHz mono", "RIFF" + le32(36) + "WAVE" + fmt(1, 22050) + "data" + le32(0), 22050, 1},
        {"WAV, another chunk first",
         "RIFF" + le32(50) + "WAVE" + "LIST" + le32(3) + "abc" + std::string(1, '\0') + fmt(2, 44100), 44100, 2},
        {"Ogg Vorbis, 44.1 kHz mono", bytes_of(shipped_sound("menu_select.ogg")), 44100, 1},
        {"an Ogg Vorbis head with no stream after it", ogg_head, 0, 0},
        {"WAV cut short", "RIFF" + le32(36) + "WAVEfmt ", 0, 0},
        {"WAV with a nonsense rate", "RIFF" + le32(36) + "WAVE" + fmt(1, 7), 0, 0},
        {"not a sound", "hello, this is text", 0, 0},
    };
    for (const Case& c : cases) {
        write(c.bytes);
        const std::optional<Sound_File_Format> got = sound_file_format(path);
        // A frequency of 0 in the table stands for "no format", so the two have to agree before
        // the values are compared.
        EXPECT_EQ(got.has_value(), c.frequency != 0) << c.what;
        if (got) {
            EXPECT_EQ(got->frequency, c.frequency) << c.what;
            EXPECT_EQ(got->channels, c.channels) << c.what;
        }
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(sound_file_format(path)) << "a missing file";
}

// Length, rate and channels come from the stream itself, the same from a
// file and from its bytes; what is not a regular Ogg Vorbis file within the
// asset size limit is refused without waiting on it or reading it whole.
TEST(Sound_Test, OggFactsComeFromTheWholeStream) {
    const std::string boom = bytes_of(shipped_sound("boom1.ogg"));  // made 1.1 s long
    Ogg_Info file, memory;
    ASSERT_TRUE(read_ogg_info(shipped_sound("boom1.ogg"), file));
    EXPECT_EQ(file.rate, 44100);
    EXPECT_EQ(file.channels, 1);
    EXPECT_FLOAT_EQ(file.seconds, 1.1f);
    ASSERT_TRUE(read_ogg_info(reinterpret_cast<const unsigned char*>(boom.data()), boom.size(), memory));
    EXPECT_EQ(memory.rate, file.rate);
    // Compared exactly: both ways of reading must arrive at the very same float.
    EXPECT_EQ(memory.seconds, file.seconds);

    const auto dir = temp_file("pelmora-ogg-refused");
    // This makes the outer folder too, which the FIFO and the files below need.
    std::filesystem::create_directories(dir / "folder.ogg");
    // Opening a FIFO for reading normally blocks until something writes to it, and nothing does
    // here; a reader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo.ogg").c_str(), 0600), 0);
    std::ofstream(dir / "text.ogg") << "hello";
    {
        // The real stream at its start, then a hole past the limit.
        std::ofstream(dir / "huge.ogg", std::ios::binary).write(boom.data(), std::streamsize(boom.size()));
        // Growing the file leaves a hole, so it is one byte over the limit without that much being
        // written. Its start is a real stream, so only the size can get it refused.
        std::filesystem::resize_file(dir / "huge.ogg", File_Read::max_asset_bytes + 1);
    }
    for (const char* name : {"folder.ogg", "fifo.ogg", "text.ogg", "huge.ogg", "missing.ogg"}) {
        Ogg_Info info;
        EXPECT_FALSE(read_ogg_info((dir / name).string(), info)) << name;
    }
    EXPECT_FALSE(read_ogg_info(reinterpret_cast<const unsigned char*>(boom.data()), 100, memory)) << "cut short";
    std::filesystem::remove_all(dir);
}

TEST(Sound_Test, TheDeviceOpensAtTheRateOfTheFirstSoundLoaded) {
    Headless::enable();
    const auto wav = temp_file("pelmora-rate.wav");
    write_tone(wav, 0.1f, 22050);
    const char* old_driver = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old_driver ? old_driver : "";
    // An open device would keep its rate; closed, it is opened afresh by the next sound loaded.
    close_sound_device();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    get_Sounds().set_entry("test_rate", wav);
    // Asking for the sound loads it, and that opens the device. The checks below depend on this
    // line coming first.
    EXPECT_NEAR(get_Sounds()["test_rate"].get_duration(), 0.1f, 0.01f);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(mixer_device_open(frequency, format, channels));
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(channels, 1);
    close_sound_device();
    if (old_driver)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove(wav);
}

TEST(Sound_Test, DecodingWaitsForTheFirstFrameAndSoDoesAnEffectPlayedBefore) {
    Headless::enable();
    const char* old_driver = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old_driver ? old_driver : "";
    close_sound_device();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    get_Sounds().set_entry("test_waiting", asset_path("sounds/jump1.ogg"));
    get_Sounds().set_entry("test_played", asset_path("sounds/land1.ogg"));
    // From here until resume_decoding, sounds can be looked up and played by name, but nothing is
    // decoded and no device opens.
    get_Sounds().defer_decoding();
    const Sound_Buffer& waiting = get_Sounds()["test_waiting"];
    // Taken while decoding is held back, so the length can come only from the file's headers; it
    // is kept to compare with the decoded one.
    const float from_headers = waiting.get_duration();
    EXPECT_GT(from_headers, 0.05f);
    EXPECT_FALSE(waiting.empty());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_FALSE(mixer_device_open(frequency, format, channels)) << "nothing decoded, so no device yet";
    clear_played_sounds();
    play_sound("test_played");
    ASSERT_EQ(played_sounds().size(), 1u) << "heard when it is asked for";
    EXPECT_EQ(played_sounds()[0].name, "test_played");
    EXPECT_FALSE(mixer_device_open(frequency, format, channels)) << "an effect waits for the first frame too";
    // This decodes what was looked up and plays the effect held back. The device opens now, while
    // the record stays at one entry because the effect was noted when asked for.
    get_Sounds().resume_decoding();
    EXPECT_TRUE(mixer_device_open(frequency, format, channels)) << "decoded and played after it";
    EXPECT_EQ(played_sounds().size(), 1u) << "heard once";
    EXPECT_NEAR(waiting.get_duration(), from_headers, 0.001f) << "decoded, the same length";
    EXPECT_FALSE(waiting.empty());
    close_sound_device();
    if (old_driver)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
