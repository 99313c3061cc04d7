// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The debug log's lines are what window scripts match on: each kind of input
// must come out in its documented words, and a state by its bare class name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/gamestate.h"

using namespace Varno;

namespace {

// repeat defaults to 0, so a plain press or release needs no mention of it; the one case that
// passes 1 expects the "(repeat)" ending.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// w and h travel in data1 and data2, as SDL sends them for a size change: 1024 and 576 must come
// out as "1024x576". The focus case leaves both at 0 and expects no numbers in its line.
SDL_Event window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The limit keeps the copy off the last byte of SDL's fixed buffer, and strncpy fills what a
    // shorter text leaves with zeros, so the text ends properly.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

}  // namespace

namespace Debug_Log_Test {
// It sits in a named namespace so that its qualified name has a prefix to drop; at global scope
// the test below would prove nothing.
class Some_Screen : public Gamestate_Base {};
}  // namespace Debug_Log_Test

// Lines are compared whole. Letter keys are expected under SDL's upper-case names, so SDLK_j gives
// "J", and the two UTF-8 bytes of the typed character must come through unescaped.
TEST(DebugLog, DescribesEachKindOfInputInItsOwnWords) {
    const struct {
        SDL_Event event;
        std::string line;
    } cases[] = {
        {key(SDL_KEYDOWN, SDLK_RETURN), "key down Return"},
        {key(SDL_KEYUP, SDLK_j), "key up J"},
        {key(SDL_KEYDOWN, SDLK_d, 1), "key down D (repeat)"},
        {button(SDL_MOUSEBUTTONDOWN, 1, 400, 170), "button down 1 at 400,170"},
        {button(SDL_MOUSEBUTTONUP, 3, 0, 0), "button up 3 at 0,0"},
        {motion(12, 30), "motion to 12,30"},
        {text("\xc3\xa9"), "text \xc3\xa9"},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), "window focus lost"},
        {window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 576), "window size 1024x576"},
    };
    for (const auto& c : cases) EXPECT_EQ(Debug_Log::describe(c.event), c.line);
}

TEST(DebugLog, NamesAStateWithoutItsNamespaces) {
    const Debug_Log_Test::Some_Screen screen;
    EXPECT_EQ(Debug_Log::state_name(screen), "Some_Screen");
}
