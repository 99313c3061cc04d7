// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language: which one the environment asks for, lookups in the
// built catalogs, patterns, the pseudo language, labels that follow a change,
// and the setting that remembers the choice.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/i18n.h"
#include "engine/core/settings.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"

using namespace Varno;

TEST(I18n_Test, TheEnvironmentsFirstLanguageTheGameHasIsTaken) {
    struct Case {
        std::map<String, String> env;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "fr_CA.UTF-8@euro"}}, "fr"},
        {{{"LANGUAGE", "pt_BR:es:de"}, {"LANG", "de_DE.UTF-8"}}, "es"},
        {{{"LANGUAGE", ""}, {"LC_MESSAGES", "ru_UA.UTF-8"}, {"LANG", "de_DE"}}, "ru"},
        // The first of LC_ALL, LC_MESSAGES and LANG that is set decides, even
        // when it names a language the game lacks.
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANGUAGE", "pseudo"}}, pseudo_language},
    };
    for (const Case& c : cases) {
        const String got = language_from([&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.expected) << (c.env.empty() ? String("(none)") : c.env.begin()->second);
    }
}

TEST(I18n_Test, CatalogsTranslateAndWhatTheyLackStaysEnglish) {
    EXPECT_EQ(tr("Play"), "Play");
    set_language("de");
    EXPECT_EQ(current_language(), "de");
    EXPECT_EQ(tr("Play"), "Spielen");
    EXPECT_EQ(tr("No catalog has this"), "No catalog has this");
    EXPECT_EQ(tr_room("room_00 title", "Humming Hall"), tr_room_in("de", "room_00 title", "Humming Hall"));
    EXPECT_NE(tr_room("room_00 title", "Humming Hall"), "Humming Hall");
    // The room catalog tells one English text in two places apart by context.
    EXPECT_EQ(tr_room("nowhere title", "Humming Hall"), "Humming Hall");
    set_language("ru");
    EXPECT_EQ(tr("Play"), "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C");
    // Lookups in another language leave the current one as it was.
    EXPECT_EQ(tr_in("fr", "Play"), "Jouer");
    EXPECT_EQ(tr("Play"), "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\xD1\x82\xD1\x8C");
    set_language("en");
    EXPECT_EQ(tr("Play"), "Play");
}

TEST(I18n_Test, PatternsFillInOrderOrByNumber) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"Effects %d %%", "Effects a %"},
        {"%1$s is now %2$s's", "a is now b's"},
        {"%2$s bekommt %1$s", "b bekommt a"},
        {"%s, %s and %s", "a, b and "},
        {"100%", "100%"},
        {"%x stays", "%x stays"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_text(c.pattern, {"a", "b"}), c.expected) << c.pattern;
    EXPECT_EQ(format_number("Deaths: %d", 12), "Deaths: 12");
}

TEST(I18n_Test, ThePseudoLanguageIsLongerAccentedAndKeepsControlsAndLines) {
    const String text = "Walk: [walk].\nJump: [jump].";
    const String pseudo = pseudo_text(text);
    EXPECT_NE(pseudo.find("[walk]"), String::npos);
    EXPECT_NE(pseudo.find("[jump]"), String::npos);
    EXPECT_EQ(std::count(pseudo.begin(), pseudo.end(), '\n'), 1);
    EXPECT_EQ(pseudo.find("Walk"), String::npos) << pseudo;
    // Measured in characters, not bytes: each line at least 40 % longer.
    const auto characters = [](const String& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    const String first = pseudo.substr(0, pseudo.find('\n'));
    EXPECT_GE(double(characters(first)), 1.4 * 13);
    set_language(pseudo_language);
    EXPECT_EQ(tr("Play"), pseudo_text("Play"));
    // Room texts stay as written: they are checked in each real language.
    EXPECT_EQ(tr_room("room_00 title", "Humming Hall"), "Humming Hall");
}

TEST(I18n_Test, LabelsFollowALanguageChangeAndSetTextsStay) {
    Text_Button play(Point2f(0, 0), Point2f(100, 40), "system_36_800x600", Label{"Play"});
    Text_Box heading(Point2f(0, 0), Point2f(100, 40), "system_36_800x600", Label{"Paused"});
    Text_Button fixed(Point2f(0, 0), Point2f(100, 40), "system_36_800x600", "Play");
    EXPECT_EQ(play.get_text(), "Play");
    set_language("es");
    EXPECT_EQ(play.get_text(), "Jugar");
    EXPECT_EQ(heading.get_text(), "Pausa");
    EXPECT_EQ(fixed.get_text(), "Play");
    play.set_text("Mine");
    set_language("fr");
    EXPECT_EQ(play.get_text(), "Mine");
}

TEST(I18n_Test, TheLanguageSettingRoundTripsAndRefusesWhatNamesNoCatalog) {
    Settings s;
    EXPECT_EQ(format_settings(s).find("language"), String::npos);
    s.language = "de";
    EXPECT_EQ(parse_settings(format_settings(s)).language, "de");
    EXPECT_EQ(parse_settings("language ../../etc\n").language, "");
    EXPECT_EQ(parse_settings("language de fr\n").language, "");
    // Back to the environment's choice: the line goes.
    s.language.clear();
    EXPECT_EQ(format_settings(s, "language de\n").find("language"), String::npos);
}
