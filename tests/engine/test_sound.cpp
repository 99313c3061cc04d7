// Sound: what headless runs record, missing names, and the real mixer path
// through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/headless.h"
#include "engine/sound.h"

using namespace Varno;

namespace {

// A 16-bit mono WAV of a sine tone.
void write_tone(const std::string& path, float seconds, int rate = 22050) {
    const int samples = int(seconds * float(rate));
    std::vector<int16_t> pcm(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) pcm[std::size_t(i)] = int16_t(12000 * std::sin(i * 2 * 3.14159f * 440 / rate));
    const uint32_t data_bytes = uint32_t(samples * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), data_bytes);
}

std::filesystem::path temp_file(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

}  // namespace

TEST(Sound_Test, MissingNamesPlayNothingAndAreMarked) {
    Headless::enable();
    clear_played_sounds();
    Sound_Buffer& missing = get_Sounds()["no_such_sound_anywhere"];
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(missing.get_duration(), 0);
    EXPECT_EQ(&get_Sounds()["no_such_sound_anywhere"], &missing);  // same buffer, no second warning
    play_sound("no_such_sound_anywhere", 1, 0.5f);
    Sound_Source source;
    source.play();  // no buffer at all
    EXPECT_FALSE(source.is_playing());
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
    const std::string saved = old_driver ? old_driver : "";
    close_sound_device();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ASSERT_TRUE(sound_device_open());
    set_volumes(1, 1);

    get_Sounds().set_entry("test_tone", wav);
    Sound_Source source;
    source.set_buffer(get_Sounds()["test_tone"]);
    source.play();
    play_sound("test_tone");
    // Wait for the mixer to finish (no time is asserted; the loop is bounded).
    for (int i = 0; i < 400 && source.is_playing(); ++i) SDL_Delay(10);
    SDL_Delay(50);
    close_sound_device();
    if (old_driver)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t s = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        if (std::abs(s) > 1000) ++loud;
    }
    EXPECT_GT(loud, 1000u);
    std::filesystem::remove(wav);
    std::filesystem::remove(out);
}
