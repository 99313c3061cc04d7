// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game in every language: the menus' texts fit their buttons, boxes and
// screens (the pseudo language, 40 % longer, shows a layout that only just
// fits English), and the room texts are found by the context the game makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/file_ops.h"
#include "engine/core/i18n.h"
#include "engine/ui/popup_menu_state.h"
#include "entities/terminal.h"
#include "game/check_interface.h"
#include "world/room.h"

using Varno::String;

namespace {

// The (context, English) pairs of the room catalog's template.
std::set<std::pair<String, String>> template_pairs() {
    // If the template can't be opened the stream is in a failed state, the loop below never runs
    // and the result is an empty set, so a caller has to check for that.
    std::ifstream in(String(PELMORA_SOURCE_DIR) + "/po/rooms/pelmora-rooms.pot");
    std::set<std::pair<String, String>> pairs;
    String line, field, context, id;
    // Points at the field that a following line of bare quoted text still belongs to. It is null
    // from msgstr on, so the continued lines of a translation are dropped.
    String* into = nullptr;
    const auto unquote = [](const String& quoted) {
        String out;
        // Starting at 1 and stopping one short of the end leaves out the two quote marks. Writing
        // i + 1 < size, not i < size - 1, keeps an empty string from wrapping the unsigned size.
        for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
            // A backslash counts as an escape only with a character between it and the closing
            // quote. In "a\n" the size is 5 and the backslash is at 2, so 4 < 5 and the n is taken
            // with it.
            if (quoted[i] == '\\' && i + 2 < quoted.size()) {
                const char c = quoted[++i];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else {
                out += quoted[i];
            }
        }
        return out;
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgctxt ", 0) == 0) {
            context = unquote(line.substr(8));
            into = &context;
        } else if (line.rfind("msgid ", 0) == 0) {
            id = unquote(line.substr(6));
            into = &id;
        } else if (line.rfind("msgstr", 0) == 0) {
            // msgstr closes an entry. One without a context, such as the catalog's header, is not
            // kept, and clearing the context stops the next entry from inheriting this one.
            if (!context.empty()) pairs.insert({context, id});
            context.clear();
            into = nullptr;
        } else if (!line.empty() && line[0] == '"' && into) {
            *into += unquote(line);
        }
    }
    return pairs;
}

}  // namespace

TEST(Translations_Test, EveryMenuFitsInEveryLanguage) {
    std::vector<String> codes;
    for (const Varno::Language& l : Varno::languages()) codes.push_back(l.code);
    codes.push_back(Varno::pseudo_language);
    for (const String& code : codes) {
        Varno::set_language(code);
        // ADD_FAILURE does not end the test, so one run lists the problems of all the languages.
        for (const String& problem : interface_fit_problems()) ADD_FAILURE() << code << ": " << problem;
    }
}

// The counterpart of the test above: a check that never reported anything would pass there, so
// here the same menu must go from no problems to some.
TEST(Translations_Test, TheFitCheckSeesALabelTooLongForItsButton) {
    Varno::Popup_Menu_State menu;
    EXPECT_TRUE(screen_fit_problems("pause menu", menu).empty());
    // A label four times the longest the menu has.
    const String long_label(120, 'W');
    for (Varno::Widget* w : menu.get_widgets().get_widgets())
        if (auto* button = dynamic_cast<Varno::Text_Button*>(w)) button->set_text(long_label);
    EXPECT_FALSE(screen_fit_problems("pause menu", menu).empty());
}

TEST(Translations_Test, RoomTextsAreFoundByTheContextTheGameMakes) {
    const auto pairs = template_pairs();
    // With no pairs each text below would be skipped as unknown, so the test stops here.
    ASSERT_FALSE(pairs.empty());
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(String(PELMORA_SOURCE_DIR) + "/rooms")) {
        const String file = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || file == "pack.xml" || file == "template.xml") continue;
        auto room = std::make_shared<Room>(nullptr, file, "");
        for (const auto& e : room->get_entities()) {
            const auto* terminal = dynamic_cast<const Terminal*>(e.get());
            if (!terminal) continue;
            for (const auto& [key, english] : {std::pair<String, String>("message", terminal->get_message()),
                                               std::pair<String, String>("alt", terminal->get_alt())}) {
                // The context comes from the terminal's own function, not from a format repeated
                // here, so a change to how it is built shows up as pairs that are no longer found.
                const String context = terminal->text_context(room->get_name(), key);
                // A text edited since the template was made is not in it yet.
                if (!pairs.count({context, english})) continue;
                ++checked;
                for (const Varno::Language& l : Varno::languages()) {
                    // English is left out because its text is the very one compared against.
                    if (l.code != String("en")) {
                        EXPECT_NE(Varno::tr_room_in(l.code, context, english), english) << l.code << " " << context;
                    }
                }
            }
        }
    }
    // Guards the skip above: if no context matched, the loop would finish without having compared
    // anything.
    EXPECT_GT(checked, 0) << "no room text was found under the context the game makes";
}
