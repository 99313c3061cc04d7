// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text_box.h"

#include <cmath>

#include "engine/chronometer.h"
#include "engine/resources.h"

namespace Varno {
namespace {

constexpr double cursor_blink_seconds = 1.0;  // one on-and-off cycle
constexpr const char* cursor_text = "_";

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence that starts at i (1 for a stray byte).
std::size_t char_length(const String& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && is_continuation(static_cast<unsigned char>(s[i + n]))) ++n;
    return n;
}

// Expects a valid code point, which on_text has checked before it calls this. For example 0xE9
// splits into 3 and 0x29 and becomes the bytes C3 A9.
void append_utf8(String& s, unsigned code) {
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Beyond the first plane (emoji and the like): four bytes.
        s += static_cast<char>(0xF0 | (code >> 18));
        s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void erase_last_char(String& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a character of several bytes goes as
    // a whole.
    std::size_t i = s.size() - 1;
    while (i > 0 && is_continuation(static_cast<unsigned char>(s[i]))) --i;
    s.erase(i);
}

// Each tab becomes the same number of spaces wherever it stands, with no tab stops; a width of 0
// or less drops it.
String expand_tabs(const String& text, int tab_width) {
    String out;
    for (char c : text) {
        if (c == '\t')
            out.append(static_cast<std::size_t>(std::max(tab_width, 0)), ' ');
        else
            out += c;
    }
    return out;
}

// Greedy wrap of one paragraph (no newlines in it).
void wrap_paragraph(const String& para, float max_width, const std::function<float(const String&)>& width_of,
                    std::vector<String>& lines) {
    // With a width of 5 and one unit a character, "ab cdefghi" gives "ab", "cdefg" and "hi": the
    // long word does not fit after "ab", so it starts a line of its own and is cut there.
    String line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t word_start = i;
        while (word_start < para.size() && para[word_start] == ' ') ++word_start;
        std::size_t word_end = word_start;
        while (word_end < para.size() && para[word_end] != ' ') ++word_end;
        // Spaces belong to the word after them and are kept as typed while it fits; at a break
        // they are dropped.
        const String spaces = para.substr(i, word_start - i);
        const String word = para.substr(word_start, word_end - word_start);
        i = word_end;
        if (width_of(line + spaces + word) <= max_width) {
            line += spaces + word;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
        // A word wider than the box is cut where it no longer fits.
        for (std::size_t k = 0; k < word.size();) {
            const String ch = word.substr(k, char_length(word, k));
            // A line takes at least one character, even in a box narrower than that; without the
            // empty test a blank line would come before it.
            if (!line.empty() && width_of(line + ch) > max_width) {
                lines.push_back(line);
                line.clear();
            }
            line += ch;
            k += ch.size();
        }
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    lines.push_back(line);
}

}  // namespace

// Wraps each paragraph by itself; a max_width of 0 or less only splits at newlines. A final
// newline adds an empty last line, so "a\n" gives "a" and "".
std::vector<String> wrap_text(const String& text, float max_width,
                              const std::function<float(const String&)>& width_of) {
    std::vector<String> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const String para = text.substr(start, nl == String::npos ? String::npos : nl - start);
        if (max_width > 0)
            wrap_paragraph(para, max_width, width_of, lines);
        else
            lines.push_back(para);
        if (nl == String::npos) break;
        start = nl + 1;
    }
    return lines;
}

// A justification outside 0 to 2 falls back to 0, the left edge.
Text_Box::Text_Box(const Point2f& upper_left, const Point2f& lower_right, const String& font_name_,
                   const String& text_, const Color& color_, bool editable_, int justification_, int tab_width_)
    : Widget(upper_left, lower_right), font_name(font_name_), text(text_), color(color_), editable(editable_),
      justification(justification_ < 0 || justification_ > 2 ? 0 : justification_), tab_width(tab_width_) {}

Text_Box::Text_Box(const Point2f& upper_left, const Point2f& lower_right, const String& font_name_, Label label_,
                   const Color& color_, bool editable_, int justification_, int tab_width_)
    : Text_Box(upper_left, lower_right, font_name_, String(), color_, editable_, justification_, tab_width_) {
    set_label(label_);
}

void Text_Box::set_label(Label l) {
    label = l.msgid;
    // Remembered so that get_text can tell when the language has changed since this translation.
    label_generation = language_generation();
    text = tr(label);
}

// Translates a label again on the first read after a language change, so code that shows the text
// should read it here and not from the member.
const String& Text_Box::get_text() const {
    if (label && label_generation != language_generation()) {
        label_generation = language_generation();
        text = tr(label);
    }
    return text;
}

bool Text_Box::on_key(const SDL_KeyboardEvent& event) {
    if (!editable || event.type != SDL_KEYDOWN) return false;
    const Key key = event.keysym.sym;
    if (key == SDLK_BACKSPACE) {
        // Once edited, the text is the user's own; a label left in place would overwrite it at the
        // next language change.
        label = nullptr;
        erase_last_char(text);
        return true;
    }
    if (key == SDLK_TAB) {
        label = nullptr;
        append_utf8(text, '\t');
        return true;
    }
    // Characters come as text of their own (on_text).
    return false;
}

bool Text_Box::on_text(const char* utf8) {
    if (!editable || !utf8) return false;
    // Only whole, valid UTF-8 characters, no control characters: what an
    // input method hands over is kept as it is.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    bool took = false;
    while (*p) {
        unsigned code = 0;
        int extra = 0;
        // The lead byte gives the number of bytes to follow and the first bits of the code; a byte
        // that cannot lead is skipped alone.
        if (*p < 0x80) code = *p;
        else if ((*p & 0xE0) == 0xC0) code = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0) code = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0) code = *p & 0x07, extra = 3;
        else { ++p; continue; }
        int i = 1;
        // The closing zero is no continuation byte, so a sequence cut off at the end stops the
        // loop there. E2 82 AC builds up 0x2, 0x82 and then 0x20AC.
        for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (p[i] & 0x3F);
        if (i <= extra) {  // cut short
            // Goes on at the byte that broke the sequence, since it may start a good character.
            p += i;
            continue;
        }
        p += extra + 1;
        // Overlong means more bytes than the code needs, as C1 81 for 0x41, which fits in one.
        const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
        // Tabs are refused here too; they come in through on_key.
        if (code < 32 || code == 127 || (code >= 0x80 && code < 0xA0)) continue;
        label = nullptr;
        append_utf8(text, code);
        took = true;
    }
    return took;
}

// Tabs are expanded before wrapping, so the measured widths include their spaces.
String Text_Box::layout_text() const {
    const Font& font = get_Fonts()[font_name];
    const float width = get_lower_right().x - get_upper_left().x;
    const std::vector<String> lines =
        wrap_text(expand_tabs(get_text(), tab_width), width, [&font](const String& s) { return font.get_text_width(s); });
    String out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Shown in the first half of each cycle: at 3.2 seconds it is on, at 3.7 off.
bool Text_Box::cursor_visible() const {
    return editable && std::fmod(engine_seconds(), cursor_blink_seconds) < cursor_blink_seconds / 2;
}

void Text_Box::render_content() {
    const Font& font = get_Fonts()[font_name];
    String shown = layout_text();
    // Added after the wrapping, so the blinking cannot shift words between lines; it also makes an
    // empty editable box draw something.
    if (cursor_visible()) shown += cursor_text;
    if (shown.empty()) return;
    const Point2f ul = get_upper_left(), lr = get_lower_right();
    std::size_t line_count = 1;
    for (char c : shown) line_count += c == '\n';
    const float block = font.get_text_height() * static_cast<float>(line_count);
    float y = ul.y;
    // Centres the whole block: a box from 100 to 200 with 40 of text starts at (300 - 40) / 2 =
    // 130.
    if (vertical_justification == 1) y = (ul.y + lr.y - block) / 2;
    if (vertical_justification == 2) y = lr.y - block;
    // The anchor is the box's middle, right or left edge, and the font gets the same justification
    // to match it.
    const float x = justification == 1 ? (ul.x + lr.x) / 2 : justification == 2 ? lr.x : ul.x;
    font.render_text(shown, Point2f(x, y), color, justification);
}

}  // namespace Varno
