// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/sounds.h"

#include <cstdlib>

namespace {

struct Sound_Entry {
    const char* name;
    int variants;             // 0: the name alone; n: a number 1 to n appended
    bool own_random = false;  // variants picked apart from game_random
};

// The position of a row is its sound number, since sound_name indexes the table directly. A row
// inserted in the middle renumbers all that follow, so the order must agree with the Sound
// constants.
constexpr Sound_Entry sound_table[] = {
    {"jump", 3},
    {"boom", 3},
    {"talk", 3},
    {"trigger_up", 0},
    {"trigger_down", 0},
    {"land", 3},
    {"disk", 0},
    {"gate_open", 0},
    {"gate_close", 0},
    {"rocket", 3},
    {"chord", 27},
    {"music", 0},
    {"opening", 0},
    {"step_metal", 4, true},
    {"step_carpet", 4, true},
    {"step_grating", 4, true},
    {"step_soil", 4, true},
    {"ladder", 4, true},
    {"crawler", 4, true},
    {"cannon", 3, true},
    {"disk_gate_open", 0},
    {"disk_gate_close", 0},
    {"laserdisk_gate_open", 0},
    {"laserdisk_gate_close", 0},
    {"door", 0},
    {"respawn", 0},
    {"message_open", 0},
    {"message_close", 0},
    {"menu_move", 0},
    {"menu_select", 0},
    {"menu_back", 0},
};

struct Zone_Sounds {
    const char* zone;
    int footstep;
};
// Each zone name also forms its music name, so renaming a zone here changes which track is asked
// for.
constexpr Zone_Sounds zone_sounds[] = {
    {"crew", Sound::step_carpet}, {"hub", Sound::step_metal},      {"engineering", Sound::step_grating},
    {"garden", Sound::step_soil}, {"archive", Sound::step_carpet}, {"hull", Sound::step_metal},
};
const char* const themes[] = {"music_title", "music_ending"};
constexpr int sound_count = static_cast<int>(sizeof sound_table / sizeof sound_table[0]);

// The classic linear congruential generator, state modulo 2^32.
constexpr std::uint32_t lcg_multiplier = 1103515245u;
constexpr std::uint32_t lcg_increment = 12345u;

struct Random_State {
    std::uint32_t value = 0;
    bool seeded = false;
};

Random_State& random_state() {
    static Random_State state;
    return state;
}

// The added sounds' variants: the same generator, a state of its own with a
// fixed start, so a run picks the same variants every time.
constexpr std::uint32_t variant_seed = 0x5eed5u;
std::uint32_t& variant_state() {
    static std::uint32_t state = variant_seed;
    return state;
}

// Takes bits 16 to 30 of the state, giving 0 to 32767, because the low bits of a generator modulo
// a power of two repeat after short periods.
int variant_random() {
    std::uint32_t& s = variant_state();
    s = s * lcg_multiplier + lcg_increment;
    return static_cast<int>((s >> 16) % 32768u);
}

}  // namespace

using Varno::String;

// Spells names as sound_name does, numbers starting at 1: "jump" with 3 variants gives jump1,
// jump2 and jump3, while "land" never appears bare. With 0 variants the loop does not run.
std::vector<String> game_sound_names() {
    std::vector<String> names;
    for (const Sound_Entry& entry : sound_table) {
        if (entry.variants == 0) names.push_back(entry.name);
        for (int n = 1; n <= entry.variants; ++n) names.push_back(entry.name + std::to_string(n));
    }
    return names;
}

// Without an earlier seed_game_random, the first call draws its start from std::rand; later calls
// only advance the state.
int game_random() {
    Random_State& s = random_state();
    if (!s.seeded) {
        s.value = static_cast<std::uint32_t>(std::rand());
        s.seeded = true;
    }
    s.value = s.value * lcg_multiplier + lcg_increment;
    return static_cast<int>((s.value >> 16) % 32768u);
}

// Restarts both generators, so the same seed repeats the variant picks too. Seed 0 leaves
// variant_state at its usual start, as the XOR then changes nothing.
void seed_game_random(std::uint32_t seed) {
    random_state().value = seed;
    random_state().seeded = true;
    variant_state() = variant_seed ^ seed;
}

// An unknown or empty zone gets the metal step.
int footstep_sound(const String& zone) {
    for (const Zone_Sounds& z : zone_sounds)
        if (zone == z.zone) return z.footstep;
    return Sound::step_metal;
}

// Gives "music_hub" for "hub", and an empty string for a zone not in the table. The entries of
// themes are never returned here.
String zone_music(const String& zone) {
    for (const Zone_Sounds& z : zone_sounds)
        if (zone == z.zone) return String("music_") + z.zone;
    return String();
}

std::vector<String> game_music_names() {
    std::vector<String> names;
    for (const Zone_Sounds& z : zone_sounds) names.push_back(String("music_") + z.zone);
    for (const char* t : themes) names.push_back(t);
    return names;
}

// A number outside the table gives an empty string. Asking for a name with variants advances a
// generator, so two calls with the same number may differ.
String sound_name(int number) {
    if (number < 0 || number >= sound_count) return String();
    const Sound_Entry& entry = sound_table[number];
    String name = entry.name;
    if (entry.variants > 0) {
        // Sounds marked own_random leave game_random's sequence untouched, so playing a footstep
        // does not shift later draws from it. With 3 variants, r = 10922 gives 1, 10923 gives 2
        // and 32767 gives 3, since the cast truncates toward zero.
        const int r = entry.own_random ? variant_random() : game_random();
        // 1 to n; the top variant needs r of at least 32768 (n - 1) / n.
        const int n = 1 - static_cast<int>((-static_cast<float>(r) / 32768.0f) * entry.variants);
        name += std::to_string(n);
    }
    return name;
}
