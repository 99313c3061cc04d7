// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language: texts marked in the code are looked up in the
// game's gettext catalog ("pelmora"), room texts in the station's own
// ("pelmora-rooms", and a played station's DIR/locale beside it). English is
// the texts as written; a text a catalog lacks stays English.
//
// Marking: _("text") translates now; C_("context", "text") when one English
// word means two things; N_("text") only marks it for the catalog (for
// tables translated where they are shown, and for Label).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

struct Language {
    const char* code;  // as gettext names the catalog folder: "de", "fr"
    const char* name;  // in the language itself, for the Language setting
};

// English first, then every shipped translation.
const std::vector<Language>& languages();
// The code of a test language: every text 40 % longer and accented, so a
// layout that only just fits English shows its faults.
constexpr const char* pseudo_language = "pseudo";

// The first language the environment asks for that the game has (LANGUAGE's
// list, then LC_ALL, LC_MESSAGES and LANG); "en" when none.
String language_from_environment();
// The same over any variables: `variable` gives a value or null.
String language_from(const std::function<const char*(const char*)>& variable);
// Chooses the language: a code from languages() or pseudo_language; an
// empty or unknown code means the environment's choice.
void set_language(const String& code);
String current_language();
// The language's own name ("Deutsch"); the code when unknown.
String language_name(const String& code);
// Counts language changes, so a screen can tell its labels are stale.
unsigned language_generation();

// Where the catalogs are (<dir>/<lang>/LC_MESSAGES/<domain>.mo): found
// beside the data on first use; tests and tools may name another.
String locale_dir();
void set_locale_dir(const String& dir);
// A played station's own catalogs (DIR/locale), looked up before the
// shipped room catalog; empty for none.
void set_station_locale_dir(const String& dir);

String tr(const char* msgid);
String tr(const String& msgid);
String tr_context(const char* context, const char* msgid);
// A room's text: `context` says which room and entity ("room_01 terminal
// 12,7 message"); `english` is the text as the room file gives it.
String tr_room(const String& context, const String& english);
// The room catalog's lookup for one language, for checks over all of them;
// the English when the language's catalog lacks it.
String tr_room_in(const String& language, const String& context, const String& english);
String tr_in(const String& language, const char* msgid);

// The pseudo language's form of a text: letters accented, each line 40 %
// longer; control names in brackets and line breaks kept.
String pseudo_text(const String& text);

// A translated pattern filled in: each "%s" or "%d" takes the next value,
// "%1$s" the first (so a translation may reorder them), "%%" is "%".
String format_text(const String& pattern, std::initializer_list<String> values);
inline String format_text(const String& pattern, const String& value) { return format_text(pattern, {value}); }
inline String format_number(const String& pattern, long long value) {
    return format_text(pattern, {std::to_string(value)});
}

// A fixed label: a widget given one translates it again whenever the
// language changes.
struct Label {
    const char* msgid;
};

// A widget's text: either a Label, translated again whenever the language
// changes, or text of its own (given or typed), kept as it is.
class Label_Text {
public:
    explicit Label_Text(const String& own = String()) : text(own) {}
    void set_label(Label l) {
        msgid = l.msgid;
        generation = language_generation();
        text = tr(msgid);
    }
    void set_text(const String& own) {
        text = own;
        msgid = nullptr;
    }
    // The text to change in place; it stops following the label.
    String& edit() {
        msgid = nullptr;
        return text;
    }
    const String& get() const {
        if (msgid && generation != language_generation()) {
            generation = language_generation();
            text = tr(msgid);
        }
        return text;
    }

private:
    mutable String text;
    const char* msgid = nullptr;
    mutable unsigned generation = 0;
};

}  // namespace Varno

#define _(s) ::Varno::tr(s)
#define C_(c, s) ::Varno::tr_context(c, s)
#define N_(s) s
