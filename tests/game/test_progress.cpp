// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The progress file's text: what older games wrote reads as it always did,
// every name the game accepts comes back exactly, nothing can be injected
// through a name, and lines of keys the game does not know survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/headless.h"
#include "game/progress.h"

namespace {

using Varno::String;

Progress parsed(const String& text) {
    Progress p;
    String error;
    EXPECT_TRUE(parse_progress(text, p, error)) << text << ": " << error;
    return p;
}

TEST(Progress_File, TodaysFilesReadAsTheyAre) {
    const String plain =
        "# Pelmora progress, written by the game.\nroom room_01\ndoor west\ndisk room_start\n"
        "disk room_02\nseconds 12.5\ndeaths 3\n";
    for (const String& text : {plain, "\xEF\xBB\xBF" + plain,
                               String("room room_01\r\ndoor west # here\r\n"
                                      "disk room_start\r\ndisk room_02\r\n"
                                      "seconds 12.5\r\ndeaths 3\r\n")}) {
        const Progress p = parsed(text);
        EXPECT_EQ(p.room, "room_01");
        EXPECT_EQ(p.door, "west");
        EXPECT_EQ(p.collected, (std::vector<String>{"room_start", "room_02"}));
        EXPECT_FLOAT_EQ(p.seconds_played, 12.5f);
        EXPECT_EQ(p.deaths, 3);
        EXPECT_TRUE(p.unknown_lines.empty());
    }
    // And a plain progress is written as before: bare words.
    EXPECT_EQ(format_progress(parsed(plain)), plain);
}

TEST(Progress_File, EveryNameTheGameAcceptsComesBackExactly) {
    const String names[] = {"my room",          "room#2",   "line\nbreak", "tab\there",  "quote \" and \\ back",
                            "\x01\x7f control", " leading", "trailing ",   "\"quoted\"", "caf\xC3\xA9"};
    for (const String& name : names) {
        Progress p;
        // Room names hold no path separators; door names hold anything.
        String room = name;
        std::replace(room.begin(), room.end(), '\\', '_');
        p.room = room;
        p.door = name;
        p.collected = {room, "room_start"};
        const String text = format_progress(p);
        const Progress back = parsed(text);
        EXPECT_EQ(back.room, room) << text;
        EXPECT_EQ(back.door, name) << text;
        EXPECT_EQ(back.collected, p.collected) << text;
        // One line a key, whatever the name holds.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
    }
    // The empty door: the room's start, where the editor's new room and
    // a door with no target door arrive.
    Progress p;
    p.door = "";
    EXPECT_EQ(parsed(format_progress(p)).door, "");
    EXPECT_NE(format_progress(p).find("door \"\"\n"), String::npos);
}

TEST(Progress_File, ANameCannotAddLines) {
    Progress p;
    p.room = "room_01";
    p.door = "in\nroom elsewhere\ndeaths 0";
    p.deaths = 7;
    const Progress back = parsed(format_progress(p));
    EXPECT_EQ(back.room, "room_01");
    EXPECT_EQ(back.door, p.door);
    EXPECT_EQ(back.deaths, 7);
}

TEST(Progress_File, UnknownKeysAreKeptAndWrittenBack) {
    const String text = "room room_01\nzone_seen crew hub # a later game's\ndoor in\nachievement \"first\"\n";
    const Progress p = parsed(text);
    EXPECT_EQ(p.unknown_lines, (std::vector<String>{"zone_seen crew hub # a later game's", "achievement \"first\""}));
    const String written = format_progress(p);
    EXPECT_NE(written.find("\nzone_seen crew hub # a later game's\n"), String::npos) << written;
    EXPECT_EQ(parsed(written).unknown_lines, p.unknown_lines);
    EXPECT_EQ(format_progress(parsed(written)), written);
}

TEST(Progress_File, TextThatIsNoProgressIsRefused) {
    const char* bad[] = {
        "room room_01\n",                        // no door
        "door in\n",                             // no room
        "room ../up\ndoor in\n",                 // outside rooms/
        "room \"\"\ndoor in\n",                  // an empty room name
        "room \"room_01\ndoor in\n",             // no closing quote
        "room \"room\\q\"\ndoor in\n",           // an unknown escape
        "room \"a\\x4\"\ndoor in\n",             // half a hex escape
        "room \"a\" b\ndoor in\n",               // more after the quotes
        "room room_01 extra\ndoor in\n",         // two words
        "room room_01\ndoor in\ndeaths -1\n",    // a bad count
        "room room_01\ndoor in\nseconds nan\n",  // a bad time
    };
    for (const char* text : bad) {
        Progress p;
        String error;
        EXPECT_FALSE(parse_progress(text, p, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Control bytes of a bad line are never echoed raw.
        EXPECT_EQ(error.find('\n'), String::npos) << error;
    }
}

TEST(Progress_File, ASaveKeepsTheUnknownLinesOfTheFileOnDisk) {
    Varno::Headless::enable();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pelmora-progress-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder / "pelmora");
    std::ofstream(progress_path()) << "room room_01\ndoor in\nfriend_code 1234\n";
    Progress now;
    now.room = "my room";
    now.door = "";
    ASSERT_TRUE(save_progress(now));
    const Progress back = parsed([&] {
        std::ifstream in(progress_path());
        return String((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }());
    EXPECT_EQ(back.room, "my room");
    EXPECT_EQ(back.door, "");
    EXPECT_EQ(back.unknown_lines, std::vector<String>{"friend_code 1234"});
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(folder);
}

}  // namespace
