// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/sound_effects.h"

#include <cstdlib>

#include "engine/sound.h"

namespace {

struct Sound_Entry {
    const char* name;
    int variants;  // 0: the name alone; n: a number 1 to n appended
};

constexpr Sound_Entry sound_table[] = {
    {"jump", 3},       {"boom", 3},      {"talk", 3},       {"trigger_up", 0}, {"trigger_down", 0},
    {"land", 3},       {"disk", 0},      {"gate_open", 0},  {"gate_close", 0}, {"rocket", 3},
    {"chord", 27},     {"music", 0},     {"opening", 0},
};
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

}  // namespace

std::vector<Varno::String> game_sound_names() {
    std::vector<Varno::String> names;
    for (const Sound_Entry& entry : sound_table) {
        if (entry.variants == 0) names.push_back(entry.name);
        for (int n = 1; n <= entry.variants; ++n) names.push_back(entry.name + std::to_string(n));
    }
    return names;
}

int game_random() {
    Random_State& s = random_state();
    if (!s.seeded) {
        s.value = static_cast<std::uint32_t>(std::rand());
        s.seeded = true;
    }
    s.value = s.value * lcg_multiplier + lcg_increment;
    return static_cast<int>((s.value >> 16) % 32768u);
}

void seed_game_random(std::uint32_t seed) {
    random_state().value = seed;
    random_state().seeded = true;
}

void play_game_sound(int number) {
    if (number < 0 || number >= sound_count) return;
    const Sound_Entry& entry = sound_table[number];
    Varno::String name = entry.name;
    if (entry.variants > 0) {
        const int r = game_random();
        // 1 to n; the top variant needs r of at least 32768 (n - 1) / n.
        const int n = 1 - static_cast<int>((-static_cast<float>(r) / 32768.0f) * entry.variants);
        name += std::to_string(n);
    }
    Varno::play_sound(name, 1.0f, 1.0f, Varno::Point3f(0, 0, 0), Varno::Vector3f(0, 0, 0));
}
