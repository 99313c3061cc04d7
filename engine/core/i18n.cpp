// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/i18n.h"

#include <libintl.h>

#include <clocale>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/file_ops.h"

namespace Varno {
namespace {

// Chooses the game's language and fetches texts in it through gettext. One static State holds the
// language, the catalog directories and a change counter; start() fills it on the first call that
// needs it, and later changes of language go through set_language. gettext is steered by rewriting
// the process's LANGUAGE variable, so the player's own value is saved first. The tr functions hand
// English straight back, build or skip the pseudo language without a catalog, and otherwise fall
// back to English when a lookup finds nothing.
constexpr const char* game_domain = "pelmora";
constexpr const char* rooms_domain = "pelmora-rooms";
constexpr const char* station_domain = "pelmora-station";
// gettext keys a text with a context as "context\4text".
constexpr char context_glue = '\004';

struct State {
    bool started = false;
    String language = "en";
    String dir;
    String station_dir;
    // Rises with each change made by set_language, so texts kept from an older number are stale.
    // The first choice in start() doesn't count.
    unsigned generation = 0;
    // LANGUAGE as the player's environment gave it: the game sets its own
    // to steer gettext.
    std::optional<String> environment_language;
};

State& state() {
    static State s;
    return s;
}

bool is_pseudo() { return state().language == pseudo_language; }

// The catalogs as this language has them: gettext reads LANGUAGE when the
// messages locale is not plain "C", and the UTF-8 "C" is on every system
// and changes nothing else (numbers stay as room files write them).
void steer_gettext() {
    const String& code = state().language;
    // The pseudo language has no catalog of its own; its texts are made from the English ones by
    // pseudo_text.
    setenv("LANGUAGE", code == pseudo_language ? "en" : code.c_str(), 1);
    // Asking for the domain again drops the texts gettext kept.
    textdomain(textdomain(nullptr));
}

void bind_domain(const char* domain, const String& dir) {
    bindtextdomain(domain, dir.c_str());
    // Without this gettext would convert texts to the character set of the locale.
    bind_textdomain_codeset(domain, "UTF-8");
}

void start() {
    State& s = state();
    if (s.started) return;
    s.started = true;
    // This must come before steer_gettext overwrites the variable. As started is already set,
    // language_from_environment below reads this copy.
    if (const char* env = std::getenv("LANGUAGE")) s.environment_language = String(env);
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) std::setlocale(LC_MESSAGES, "C.utf8");
    // A directory given to set_locale_dir before the start is kept and no search is made.
    // Otherwise the first candidate that exists wins, and the install directory serves when none
    // does.
    if (s.dir.empty()) {
        const String data = File_Ops::data_dir();
        for (const String& candidate :
             {data + "/locale", data + "/" + PELMORA_LOCALE_FROM_DATA, String(PELMORA_INSTALL_LOCALE_DIR)})
            if (!data.empty() && File_Ops::directory_exists(candidate)) {
                s.dir = candidate;
                break;
            }
        if (s.dir.empty()) s.dir = PELMORA_INSTALL_LOCALE_DIR;
    }
    bind_domain(game_domain, s.dir);
    bind_domain(rooms_domain, s.dir);
    bind_domain(station_domain, s.station_dir.empty() ? String("/nonexistent") : s.station_dir);
    s.language = language_from_environment();
    steer_gettext();
}

bool is_offered(const String& code) {
    // The pseudo language is missing from languages(), so it is accepted here by itself.
    if (code == pseudo_language) return true;
    for (const Language& l : languages())
        if (code == l.code) return true;
    return false;
}

// "de_AT.UTF-8@euro" -> "de_AT", then "de"; the first the game has.
std::optional<String> offered_form(String value) {
    if (const std::size_t at = value.find_first_of(".@"); at != String::npos) value.erase(at);
    if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;
    if (is_offered(value)) return value;
    // Without an underscore find gives npos and the base is the whole value again, which simply
    // fails a second time.
    const String base = value.substr(0, value.find('_'));
    if (is_offered(base)) return base;
    return std::nullopt;
}

String lookup(const char* domain, const String& key, const String& english) {
    start();
    const char* found = dgettext(domain, key.c_str());
    // dgettext returns the very pointer it was given when it finds nothing. Returning the key then
    // would show its context on screen, so the caller's English text is used.
    return found == key.c_str() || key == found ? english : String(found);
}

// Letters that keep their look under an accent, for the pseudo language.
String accented(char c) {
    // Works byte by byte; bytes without a case pass unchanged, so UTF-8 characters already in the
    // text stay whole. The letters s and d must stay without a case, or the %s and %d of a pattern
    // would no longer be known to format_text.
    switch (c) {
    case 'a': return "\xC3\xA1";
    case 'e': return "\xC3\xA9";
    case 'i': return "\xC3\xAE";
    case 'o': return "\xC3\xB6";
    case 'u': return "\xC3\xBC";
    case 'y': return "\xC3\xBD";
    case 'n': return "\xC3\xB1";
    case 'c': return "\xC3\xA7";
    case 'A': return "\xC3\x84";
    case 'E': return "\xC3\x89";
    case 'O': return "\xC3\x98";
    case 'U': return "\xC3\x9C";
    default: return String(1, c);
    }
}

}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> list = {{"en", "English"},
                                               {"de", "Deutsch"},
                                               {"fr",
                                                "Fran\xC3\xA7"
                                                "ais"},
                                               {"es", "Espa\xC3\xB1ol"},
                                               {"ru", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"}};
    return list;
}

String language_from(const std::function<const char*(const char*)>& variable) {
    const char* language = variable("LANGUAGE");
    const String list = language ? language : "";
    // LANGUAGE is a list in order of preference. In "pt:de_AT:fr", "pt" isn't offered, the next
    // entry starts at 3, and "de_AT" gives "de". An empty list is one empty entry, after which the
    // loop ends.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (const auto form = offered_form(list.substr(start, colon - start))) return *form;
        start = colon + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        // An empty variable counts as unset. With LC_ALL=it_IT and LANG=de_DE the answer is "en",
        // as LANG is not reached.
        if (!value || !*value) continue;
        // The first variable set decides, as it does for the C library.
        if (const auto form = offered_form(value)) return *form;
        return "en";
    }
    return "en";
}

String language_from_environment() {
    const State& s = state();
    return language_from([&s](const char* name) -> const char* {
        // LANGUAGE is the game's own once it has started: the player's is kept.
        if (s.started && String(name) == "LANGUAGE")
            return s.environment_language ? s.environment_language->c_str() : nullptr;
        return std::getenv(name);
    });
}

void set_language(const String& code) {
    start();
    State& s = state();
    // A code the game doesn't offer falls back to the player's environment instead of failing.
    const String chosen = is_offered(code) ? code : language_from_environment();
    // Setting the same language again leaves the counter alone, so kept texts remain valid.
    if (chosen == s.language) return;
    s.language = chosen;
    ++s.generation;
    steer_gettext();
}

String current_language() {
    start();
    return state().language;
}

String language_name(const String& code) {
    for (const Language& l : languages())
        if (code == l.code) return l.name;
    return code;
}

unsigned language_generation() { return state().generation; }

String locale_dir() {
    start();
    return state().dir;
}

void set_locale_dir(const String& dir) {
    state().dir = dir;
    // Before the start the path is only stored, and start() binds it. Afterwards the domains are
    // bound already and must be moved here.
    if (state().started) {
        bind_domain(game_domain, dir);
        bind_domain(rooms_domain, dir);
        textdomain(textdomain(nullptr));
    }
}

void set_station_locale_dir(const String& dir) {
    start();
    if (state().station_dir == dir) return;
    state().station_dir = dir;
    // With no station directory the domain is pointed at a path without catalogs, so the previous
    // station's texts can't answer any more.
    bind_domain(station_domain, dir.empty() ? String("/nonexistent") : dir);
    textdomain(textdomain(nullptr));
}

String tr(const char* msgid) { return tr(String(msgid ? msgid : "")); }

String tr(const String& msgid) {
    // gettext answers an empty msgid with the catalog's header, so it must not get that far.
    if (msgid.empty()) return msgid;
    start();
    if (is_pseudo()) return pseudo_text(msgid);
    if (state().language == "en") return msgid;
    return lookup(game_domain, msgid, msgid);
}

String tr_context(const char* context, const char* msgid) {
    const String english(msgid);
    if (english.empty()) return english;
    start();
    if (is_pseudo()) return pseudo_text(english);
    if (state().language == "en") return english;
    return lookup(game_domain, String(context) + context_glue + english, english);
}

String tr_room(const String& context, const String& english) {
    if (english.empty()) return english;
    start();
    // Unlike in tr, the pseudo language leaves room texts in plain English.
    if (state().language == "en" || is_pseudo()) return english;
    const String key = context + context_glue + english;
    if (!state().station_dir.empty()) {
        // lookup gives the English text back on a miss, so anything else is the station's own
        // wording and goes before the shared rooms catalog.
        const String own = lookup(station_domain, key, english);
        if (own != english) return own;
    }
    return lookup(rooms_domain, key, english);
}

String tr_room_in(const String& language, const String& context, const String& english) {
    const String was = current_language();
    // Read after current_language has run start(). Both switches below may raise the counter, but
    // the language ends as it began, so the old number is put back and kept texts aren't thrown
    // away.
    const unsigned generation = state().generation;
    set_language(language);
    const String text = tr_room(context, english);
    set_language(was);
    state().generation = generation;
    return text;
}

String tr_in(const String& language, const char* msgid) {
    const String was = current_language();
    const unsigned generation = state().generation;
    // Each switch that changes the language rewrites LANGUAGE and makes gettext drop its texts, so
    // this costs far more than tr.
    set_language(language);
    const String text = tr(msgid);
    set_language(was);
    state().generation = generation;
    return text;
}

String format_text(const String& pattern, std::initializer_list<String> values) {
    const std::vector<String> given(values);
    String out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A lone percent sign at the very end is copied as it stands.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        std::size_t j = i + 1;
        if (pattern[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // A plain placeholder takes the next value in turn; a numbered one, counted from 1, picks
        // its own. "%2$s of %1$s" with "3" and "10" gives "10 of 3".
        std::size_t which = next;
        std::size_t digits = j;
        while (digits < pattern.size() && pattern[digits] >= '0' && pattern[digits] <= '9') ++digits;
        if (digits > j && digits < pattern.size() && pattern[digits] == '$') {
            which = std::size_t(std::stoul(pattern.substr(j, digits - j))) - 1;
            j = digits + 1;
        }
        if (j < pattern.size() && (pattern[j] == 's' || pattern[j] == 'd')) {
            // A placeholder without a value puts nothing in the text, and surplus values are
            // ignored.
            if (which < given.size()) out += given[which];
            // The turn moves on only when the value in turn was used, so "%1$s %s" gives the first
            // value and then the second.
            if (which == next) ++next;
            i = j;
            continue;
        }
        // Not a known placeholder: only the percent sign is copied, and the characters after it
        // follow as ordinary text.
        out += pattern[i];
    }
    return out;
}

// Accents the text and lengthens each line, which shows up untranslated strings and tight layouts.
// "Open" has 4 letters, so 2 are added: "Øpéñ åë".
String pseudo_text(const String& text) {
    String out;
    String line;
    std::size_t letters = 0;
    const auto end_line = [&] {
        // Longer by two fifths of the line's letters, in letters of its own.
        static const char* const filler[] = {"\xC3\xA5", "\xC3\xAB", "\xC3\xAF", "\xC3\xB8", "\xC3\xBB"};
        // Two fifths rounded up: 1 letter adds 1, 5 add 2, 10 add 4. An empty line adds nothing,
        // not even the space.
        const std::size_t extra = (letters * 2 + 4) / 5;
        if (extra > 0) line += ' ';
        for (std::size_t i = 0; i < extra; ++i) line += filler[i % 5];
        out += line;
        line.clear();
        letters = 0;
    };
    bool in_brackets = false;
    for (char c : text) {
        if (c == '\n') {
            end_line();
            out += '\n';
            continue;
        }
        // Text in square brackets is copied without accents. The flag is set before the character
        // is added and cleared after it, and it carries over a line break.
        if (c == '[') in_brackets = true;
        // Counts each byte but the space, so digits, punctuation and bracketed text lengthen the
        // line too.
        if (c != ' ') ++letters;
        line += in_brackets ? String(1, c) : accented(c);
        if (c == ']') in_brackets = false;
    }
    // The last line has no newline to close it. After a trailing newline the count is 0 and
    // nothing is added.
    end_line();
    return out;
}

}  // namespace Varno
