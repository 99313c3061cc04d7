// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "game/input_script.h"

using Kind = Script_Event::Kind;

// Feeds small scripts to parse_input_script and checks the events that come back, or the number of
// the wrong line. A script line is a step number followed by an event; the result is sorted by
// step and keeps the written order within a step, so "3 key down" is the first event in this text
// but lands at index 7. Other tests go the opposite way, from an event through
// Script_Event_Builder and format_script_line to text, which must parse to the same event. Key
// names get a round trip of their own.
TEST(Input_Script, ParsesEveryEventKindInStepOrder) {
    const auto r = parse_input_script(
        "# a comment line\n"
        "3 key down left shift   # trailing comment\n"
        "0 key up space\n"
        "1 pad button down 7\n"
        "1 pad axis 4 -0.5\n"
        "2 mouse down 1 640 360\n"
        "2 mouse move 650 370\n"
        "2 action 20 1\n"
        "2 pad kind nintendo\n");
    ASSERT_EQ(r.error_line, 0) << r.error;
    ASSERT_EQ(r.events.size(), 8u);
    EXPECT_EQ(r.events[0].kind, Kind::key_up);
    EXPECT_EQ(r.events[0].code, SDLK_SPACE);
    EXPECT_EQ(r.events[1].kind, Kind::pad_button_down);
    EXPECT_EQ(r.events[2].kind, Kind::pad_axis);
    EXPECT_FLOAT_EQ(r.events[2].value, -0.5f);
    EXPECT_EQ(r.events[5].kind, Kind::action);
    EXPECT_EQ(r.events[5].code, 20);
    EXPECT_EQ(r.events[6].kind, Kind::pad_kind);
    EXPECT_EQ(r.events[6].code, int(Varno::Pad_Kind::nintendo));
    EXPECT_EQ(r.events[7].step, 3);
    EXPECT_EQ(r.events[7].code, SDLK_LSHIFT);
}

// Editors on some systems start a UTF-8 file with a byte-order mark.
TEST(Input_Script, AByteOrderMarkStartsNoLine) {
    // The mark is a string literal of its own because a hex escape swallows all the hex digits
    // after it: written together, \xBF and the 4 would be read as one number.
    const auto r = parse_input_script(
        "\xEF\xBB\xBF"
        "4 key down a\n");
    ASSERT_EQ(r.error_line, 0) << r.error;
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].step, 4);
    // Only at the very start: further in it is as wrong as any other byte.
    EXPECT_EQ(parse_input_script("4 key down a\n\xEF\xBB\xBF"
                                 "5 key down a\n")
                  .error_line,
              2);
}

TEST(Input_Script, BadLinesNameTheirLine) {
    // The wrong parts are a bad step, an unknown word, a number out of range (axis 1.5, mouse x
    // 70000), nan, or a missing field, as in "0 mouse down 1 10", which has no y.
    const char* bad[] = {"x key down a",     "-1 key down a",         "0 key down nosuchkey", "0 pad axis 0 1.5",
                         "0 pad axis 0 nan", "0 mouse down 1 10",     "0 mouse move 70000 1", "0 action 3",
                         "0 jump",           "0 pad button down 300", "0 pad kind gamecube"};
    for (const char* line : bad) {
        const auto r = parse_input_script(std::string("0 key down a\n# ok\n") + line + "\n");
        EXPECT_EQ(r.error_line, 3) << line;
        EXPECT_TRUE(r.events.empty()) << line;
    }
}

TEST(Input_Script, MouseMotionCarriesHeldButtonsAndRelativeMotion) {
    // The builder carries held buttons and the last pointer position from one build to the next,
    // so the order of calls matters and building `down` counts although its result is ignored: 110
    // - 100 gives xrel 10, 45 - 50 gives yrel -5.
    Script_Event_Builder b;
    Script_Event down{0, Kind::mouse_down, 1, 0, 100, 50};
    Script_Event move{0, Kind::mouse_move, 0, 0, 110, 45};
    Script_Event up{0, Kind::mouse_up, 1, 0, 110, 45};
    b.build(down);
    const SDL_Event m = b.build(move);
    EXPECT_EQ(m.type, SDL_MOUSEMOTION);
    EXPECT_EQ(m.motion.state, SDL_BUTTON(1));
    EXPECT_EQ(m.motion.xrel, 10);
    EXPECT_EQ(m.motion.yrel, -5);
    b.build(up);
    EXPECT_EQ(b.build(move).motion.state, 0);
}

TEST(Input_Script, RecordedLinesReadBackAsTheSameEvents) {
    Script_Event_Builder b;
    // '#' and keys that have only a number once wrote lines that read back
    // as a comment or as a digit key.
    const Script_Event events[] = {{4, Kind::key_down, SDLK_F5},
                                   {4, Kind::key_up, SDLK_SPACE},
                                   {4, Kind::key_down, SDLK_HASH},
                                   {4, Kind::key_up, SDLK_2},
                                   {4, Kind::key_down, 2},
                                   {4, Kind::key_down, 9},
                                   {4, Kind::key_down, SDLK_NUMLOCKCLEAR},
                                   {4, Kind::key_up, 165},
                                   {4, Kind::key_down, SDLK_AUDIONEXT},
                                   {4, Kind::key_down, SDLK_RGUI},
                                   {5, Kind::pad_axis, 3, -0.25f},
                                   {6, Kind::pad_button_up, 2},
                                   {7, Kind::mouse_down, 3, 0, 12, 34}};
    for (const auto& e : events) {
        const auto line = format_script_line(e.step, b.build(e));
        ASSERT_TRUE(line);
        const auto back = parse_input_script(*line);
        ASSERT_EQ(back.events.size(), 1u) << *line << ": " << back.error;
        EXPECT_EQ(back.events[0].kind, e.kind) << *line;
        EXPECT_EQ(back.events[0].code, e.code) << *line;
        EXPECT_EQ(back.events[0].step, e.step) << *line;
        // The value passes through decimal text, so it is compared within a tolerance and not
        // exactly.
        EXPECT_NEAR(back.events[0].value, e.value, 1e-4) << *line;
    }
    int action = 0;
    float confidence = 0;
    EXPECT_TRUE(read_action_event(make_action_event(13, 0.75f), action, confidence));
    EXPECT_EQ(action, 13);
    EXPECT_FLOAT_EQ(confidence, 0.75f);
}

// A single digit names the key that types it, while a leading zero marks a bare key number: "2" is
// SDLK_2, "02" is key 2. 1073741952 is SDL's scancode bit, 1073741824, plus scancode 128.
TEST(Input_Script, KeyNamesReadBackAsWritten) {
    struct Case {
        const char* name;
        int key;  // 0: not a key name
    };
    // Numbers below 323 are the key numbers scripts were first written with.
    const Case cases[] = {{"hash", SDLK_HASH},
                          {"2", SDLK_2},
                          {"02", 2},
                          {"09", 9},
                          {"300", SDLK_NUMLOCKCLEAR},
                          {"273", SDLK_UP},
                          {"286", SDLK_F5},
                          {"311", SDLK_LGUI},
                          {"297", 0},
                          {"f5", SDLK_F5},
                          {"left shift", SDLK_LSHIFT},
                          {"#", 0},
                          {"0", SDLK_0},
                          {"00", 0},
                          {"+5", 0},
                          {"-5", 0},
                          {"2000000", 0},
                          {"1073741952", SDLK_VOLUMEUP}};
    for (const Case& c : cases) {
        // A refused name gives no value and is compared as 0, which is why 0 in the table can mean
        // "not a key name".
        const auto key = key_for_name(c.name);
        EXPECT_EQ(key.value_or(0), c.key) << c.name;
        // What is written for the key reads back as the same key.
        if (key) {
            EXPECT_EQ(key_for_name(script_key_name(*key)), key) << c.name;
        }
    }
    EXPECT_EQ(script_key_name(2), "02");
    EXPECT_EQ(script_key_name(SDLK_HASH), "hash");
    EXPECT_EQ(script_key_name(0), "");
    EXPECT_EQ(script_key_name(-5), "");
    EXPECT_EQ(script_key_name(SDLK_F13), "f13");
    EXPECT_EQ(script_key_name(SDLK_VOLUMEUP), "1073741952");  // no name, no old number: SDL's own
    // A '#' starts a comment even after an event, so the key itself has to be written as a word.
    const auto r = parse_input_script("1 key down hash # the hash key\n2 key up 02\n");
    ASSERT_EQ(r.error_line, 0) << r.error;
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].code, SDLK_HASH);
    EXPECT_EQ(r.events[1].code, 2);
}
