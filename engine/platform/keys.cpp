// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/keys.h"

#include <array>
#include <type_traits>
#include <utility>

#include "SDL.h"

namespace Varno {

// Translates SDL key codes to and from the two forms that files hold: old key numbers and stored
// names. Both number directions pass characters below 256 straight through and then search the
// same two tables, old_keys before old_aliases. The name functions go through SDL's own key names
// and swap spaces for underscores. The checks here stop the build if Key or key_left_shift drifts
// from SDL's definitions.
static_assert(std::is_same_v<Key, SDL_Keycode>, "keys are SDL's key codes");
static_assert(key_left_shift == SDLK_LSHIFT);

namespace {

// The old numbers that are not the key's character. Meta and Super were two
// keys there and are one (GUI) now: the first of each pair is written back.
constexpr std::array<std::pair<int, Key>, 59> old_keys{{
    {256, SDLK_KP_0},        {257, SDLK_KP_1},         {258, SDLK_KP_2},      {259, SDLK_KP_3},
    {260, SDLK_KP_4},        {261, SDLK_KP_5},         {262, SDLK_KP_6},      {263, SDLK_KP_7},
    {264, SDLK_KP_8},        {265, SDLK_KP_9},         {266, SDLK_KP_PERIOD}, {267, SDLK_KP_DIVIDE},
    {268, SDLK_KP_MULTIPLY}, {269, SDLK_KP_MINUS},     {270, SDLK_KP_PLUS},   {271, SDLK_KP_ENTER},
    {272, SDLK_KP_EQUALS},   {273, SDLK_UP},           {274, SDLK_DOWN},      {275, SDLK_RIGHT},
    {276, SDLK_LEFT},        {277, SDLK_INSERT},       {278, SDLK_HOME},      {279, SDLK_END},
    {280, SDLK_PAGEUP},      {281, SDLK_PAGEDOWN},     {282, SDLK_F1},        {283, SDLK_F2},
    {284, SDLK_F3},          {285, SDLK_F4},           {286, SDLK_F5},        {287, SDLK_F6},
    {288, SDLK_F7},          {289, SDLK_F8},           {290, SDLK_F9},        {291, SDLK_F10},
    {292, SDLK_F11},         {293, SDLK_F12},          {294, SDLK_F13},       {295, SDLK_F14},
    {296, SDLK_F15},         {300, SDLK_NUMLOCKCLEAR}, {301, SDLK_CAPSLOCK},  {302, SDLK_SCROLLLOCK},
    {303, SDLK_RSHIFT},      {304, SDLK_LSHIFT},       {305, SDLK_RCTRL},     {306, SDLK_LCTRL},
    {307, SDLK_RALT},        {308, SDLK_LALT},         {309, SDLK_RGUI},      {310, SDLK_LGUI},
    {313, SDLK_MODE},        {314, SDLK_APPLICATION},  {315, SDLK_HELP},      {316, SDLK_PRINTSCREEN},
    {317, SDLK_SYSREQ},      {319, SDLK_MENU},         {320, SDLK_POWER},
}};
// For the GUI keys these numbers are only read: 311 gives SDLK_LGUI, which old_keys writes back as
// 310. The other three keys have no entry in old_keys, so their numbers are written from here too.
constexpr std::array<std::pair<int, Key>, 5> old_aliases{{
    {311, SDLK_LGUI},
    {312, SDLK_RGUI},
    {318, SDLK_PAUSE},
    {321, SDLK_CURRENCYUNIT},
    {322, SDLK_UNDO},
}};

}  // namespace

Key key_from_old_number(int number) {
    // Below 256 the number was the key's own character (160 to 255 the
    // Latin-1 "world" keys, which SDL2 numbers by the same code point).
    if (number > 0 && number < 256) return Key(number);
    for (const auto& [old, key] : old_keys)
        if (old == number) return key;
    for (const auto& [old, key] : old_aliases)
        if (old == number) return key;
    return 0;
}

int old_number_of_key(Key key) {
    // SDL codes for keys without a character have bit 30 set, so SDLK_UP is far above 255 and goes
    // on to the tables.
    if (key > 0 && key < 256) return int(key);
    for (const auto& [old, k] : old_keys)
        if (k == key) return old;
    for (const auto& [old, k] : old_aliases)
        if (k == key) return old;
    return 0;
}

String stored_key_name(Key key) {
    const char* sdl = key ? SDL_GetKeyName(key) : "";
    String name = sdl ? sdl : "";
    if (name.size() > 1)
        for (char& c : name)
            if (c == ' ') c = '_';
    return name;
}

std::optional<Key> key_from_stored_name(const String& name) {
    if (name.empty()) return std::nullopt;
    String spaced = name;
    // The underscore key is itself named "_", so a one-character name is left alone; it would
    // otherwise turn into a space and name another key. "Left_Shift" becomes "Left Shift", as SDL
    // spells it.
    if (spaced.size() > 1)
        for (char& c : spaced)
            if (c == '_') c = ' ';
    const Key key = SDL_GetKeyFromName(spaced.c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    return key;
}

}  // namespace Varno
