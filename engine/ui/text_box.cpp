// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/text_box.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/chronometer.h"
#include "engine/video/renderables.h"
#include "engine/core/resources.h"

namespace Varno {
namespace {

// Lays out text in a box, draws it and takes typed characters into it. Tabs become spaces first,
// then the text is wrapped, then it is drawn as one string or, when a pieces callback is set, line
// by line with pictures among the words. Wrapping and drawing share the same width functions, so a
// line takes the room it was measured for. Text is handled as UTF-8 bytes, and both cutting a long
// word and deleting keep a character's bytes together.
constexpr double cursor_blink_seconds = 1.0;  // one on-and-off cycle
constexpr const char* cursor_text = "_";
// A picture in a line is this much of the line's height; its label fills
// this much of the picture's, on its face (the upper part of a key cap).
constexpr float picture_share = 0.9f;
constexpr float label_height = 0.55f, face_middle = 0.42f, side_margin = 0.1f;
// A labelled picture stretches edges and all; its face is what lies between
// its edges, 3 of its 16 pixels on each side.
constexpr float picture_edge = 3.0f / 16.0f;
const Color label_ink(1, 0.1f, 0.08f, 0.12f);

// Bytes 0x80 to 0xBF have 10 as their top bits and continue a character; a lead byte such as 0xC3
// masks to 0xC0 and fails the test.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence that starts at i (1 for a stray byte).
std::size_t char_length(const String& s, std::size_t i) {
    // Counts the bytes that are there instead of reading a length from the lead byte, so the
    // result stays inside the string and is at least 1, which keeps the cutting loop moving.
    std::size_t n = 1;
    while (i + n < s.size() && is_continuation(static_cast<unsigned char>(s[i + n]))) ++n;
    return n;
}

// The lead byte takes the top bits and each later byte six more: 0xE9 gives 0xC0 | 3 = 0xC3, then
// 0x80 | 0x29 = 0xA9. The range of the code is not checked here; on_text does that first.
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
    // Walks back from the last byte to the lead byte, so one backspace removes a whole character.
    std::size_t i = s.size() - 1;
    while (i > 0 && is_continuation(static_cast<unsigned char>(s[i]))) --i;
    s.erase(i);
}

// A tab is a fixed run of spaces, not a jump to a tab stop. A negative width counts as 0, since
// the cast would make it a huge length.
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
    String line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t word_start = i;
        while (word_start < para.size() && para[word_start] == ' ') ++word_start;
        std::size_t word_end = word_start;
        while (word_end < para.size() && para[word_end] != ' ') ++word_end;
        const String spaces = para.substr(i, word_start - i);
        const String word = para.substr(word_start, word_end - word_start);
        i = word_end;
        // With a limit of 5 and letters 1 wide, "ab cd ef" grows to "ab cd" (5, fits), then " ef"
        // would make 8. The line is stored, the spaces at the break are dropped and "ef" starts
        // the next one.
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
            // An empty line takes its first character even when that is too wide, so a very narrow
            // box gets one character a line and no empty lines between.
            if (!line.empty() && width_of(line + ch) > max_width) {
                lines.push_back(line);
                line.clear();
            }
            line += ch;
            k += ch.size();
        }
    }
    // An empty paragraph arrives here with an empty line, which keeps blank lines in the text.
    lines.push_back(line);
}

}  // namespace

std::vector<String> wrap_text(const String& text, float max_width,
                              const std::function<float(const String&)>& width_of) {
    std::vector<String> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const String para = text.substr(start, nl == String::npos ? String::npos : nl - start);
        // A width of 0 or less turns wrapping off, and only newlines split the text.
        if (max_width > 0)
            wrap_paragraph(para, max_width, width_of, lines);
        else
            lines.push_back(para);
        if (nl == String::npos) break;
        // After a final newline this equals the text's size, which substr accepts, so "a\n" gives
        // "a" and an empty line.
        start = nl + 1;
    }
    return lines;
}

float picture_width(const Text_Piece& piece, float side, const Font& font) {
    if (piece.label.empty()) return side;
    // For a side of 40, a font height of 20 and a label 50 wide, the scale is 40 * 0.55 / 20 = 1.1
    // and the face 55 + 8 = 63. The face is 0.625 of the picture, so the width is 100.8. The floor
    // of 1 avoids dividing by a zero height.
    const float scale = side * label_height / std::max(1.0f, font.get_text_height());
    const float face = font.get_text_width(piece.label) * scale + 2 * side_margin * side;
    // A short label leaves the picture square, never narrower than it is high.
    return std::max(side, face / (1 - 2 * picture_edge));
}

// Returns the right edge of the picture, where the next piece of the line starts.
float render_picture(const Text_Piece& piece, const Point2f& ul, float side, const Font& font, float opacity) {
    const float width = picture_width(piece, side, font);
    render_image(piece.texture, ul, Point2f(ul.x + width, ul.y + side), false, Color(opacity, 1, 1, 1));
    if (piece.label.empty()) return ul.x + width;
    const float scale = side * label_height / std::max(1.0f, font.get_text_height());
    const float text_width = font.get_text_width(piece.label) * scale;
    Color ink = label_ink;
    ink.a = opacity;
    // Centres the label on the face, not on the whole picture: with a side of 40 and a scaled text
    // height of 22, the top lies 16.8 - 11 = 5.8 below the picture's.
    const float text_top = ul.y + side * face_middle - font.get_text_height() * scale / 2;
    font.render_text(piece.label, Point3f(ul.x + (width - text_width) / 2, text_top, 0), Vector3f(scale, 0, 0),
                     Vector3f(0, scale, 0), ink, 0);
    return ul.x + width;
}

// Justification is 0 for left, 1 for centre and 2 for right; other values fall back to left.
Text_Box::Text_Box(const Point2f& upper_left, const Point2f& lower_right, const String& font_name_, const String& text_,
                   const Color& color_, bool editable_, int justification_, int tab_width_)
    : Widget(upper_left, lower_right),
      font_name(font_name_),
      text(text_),
      color(color_),
      editable(editable_),
      justification(justification_ < 0 || justification_ > 2 ? 0 : justification_),
      tab_width(tab_width_) {}

Text_Box::Text_Box(const Point2f& upper_left, const Point2f& lower_right, const String& font_name_, Label label_,
                   const Color& color_, bool editable_, int justification_, int tab_width_)
    : Text_Box(upper_left, lower_right, font_name_, String(), color_, editable_, justification_, tab_width_) {
    set_label(label_);
}

bool Text_Box::on_key(const SDL_KeyboardEvent& event) {
    if (!editable || event.type != SDL_KEYDOWN) return false;
    const Key key = event.keysym.sym;
    if (key == SDLK_BACKSPACE) {
        erase_last_char(text.edit());
        return true;
    }
    if (key == SDLK_TAB) {
        // Stored as one character and widened only for layout, so one backspace removes the whole
        // tab.
        append_utf8(text.edit(), '\t');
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
        if (*p < 0x80)
            code = *p;
        else if ((*p & 0xE0) == 0xC0)
            code = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            code = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0)
            code = *p & 0x07, extra = 3;
        else {
            // A stray continuation byte, or one from 0xF8 up, cannot start a character, so it is
            // skipped alone.
            ++p;
            continue;
        }
        int i = 1;
        // The closing zero is no continuation byte, so a sequence cut off by the end of the string
        // stops the loop there. The bytes E2 82 AC build up 2, then 130, then 8364 (0x20AC).
        for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (p[i] & 0x3F);
        if (i <= extra) {  // cut short
            // Goes on at the byte that broke the sequence, as it may start a good character.
            p += i;
            continue;
        }
        p += extra + 1;
        // Overlong means more bytes than the code needs: C0 80 decodes to 0 in two bytes and is
        // dropped.
        const bool overlong =
            (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
        if (code < 32 || code == 127 || (code >= 0x80 && code < 0xA0)) continue;
        append_utf8(text.edit(), code);
        took = true;
    }
    return took;
}

std::vector<Text_Piece> Text_Box::pieces_of(const String& line) const {
    std::vector<Text_Piece> out;
    const auto words = [&out](const String& w) {
        if (w.empty()) return;
        // Joins neighbouring words into one piece, so a bracket that names no picture does not
        // split the run.
        if (!out.empty() && out.back().texture.empty())
            out.back().text += w;
        else
            out.push_back(Text_Piece{w, "", ""});
    };
    std::size_t at = 0;
    while (pieces && at < line.size()) {
        const std::size_t open = line.find('[', at);
        const std::size_t close = open == String::npos ? String::npos : line.find(']', open);
        if (close == String::npos) break;
        std::vector<Text_Piece> found;
        if (!pieces(line.substr(open + 1, close - open - 1), found)) {
            // Keeps the refused bracket as text and searches again right after it. In "[a [b]" the
            // first try is "a [b"; if that is refused, "b" gets its turn.
            words(line.substr(at, open + 1 - at));
            at = open + 1;
            continue;
        }
        words(line.substr(at, open - at));
        for (const Text_Piece& piece : found)
            if (piece.texture.empty())
                words(piece.text);
            else
                out.push_back(piece);
        at = close + 1;
    }
    words(line.substr(at));
    return out;
}

float Text_Box::line_width(const String& line) const {
    const Font& font = get_Fonts()[font_name];
    if (!pieces) return font.get_text_width(line);
    // Must match the side used in render_content, or centred and right-aligned lines with pictures
    // would be misplaced.
    const float side = font.get_text_height() * picture_share;
    float width = 0;
    for (const Text_Piece& piece : pieces_of(line))
        width += piece.texture.empty() ? font.get_text_width(piece.text) : picture_width(piece, side, font);
    return width;
}

String Text_Box::layout_text() const {
    const float width = get_lower_right().x - get_upper_left().x;
    // Measuring with line_width counts a picture at its drawn width, not at the width of its
    // bracketed name.
    const std::vector<String> lines =
        wrap_text(expand_tabs(get_text(), tab_width), width, [this](const String& s) { return line_width(s); });
    String out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

bool Text_Box::cursor_visible() const {
    // The remainder runs from 0 up to 1 in each cycle: at 12.3 seconds it is 0.3 and the cursor
    // shows, at 12.7 it is hidden.
    return editable && std::fmod(engine_seconds(), cursor_blink_seconds) < cursor_blink_seconds / 2;
}

void Text_Box::render_content() {
    const Font& font = get_Fonts()[font_name];
    String shown = layout_text();
    // Added after wrapping, so the blinking cursor cannot move words to another line.
    if (cursor_visible()) shown += cursor_text;
    if (shown.empty()) return;
    const Point2f ul = get_upper_left(), lr = get_lower_right();
    std::size_t line_count = 1;
    for (char c : shown) line_count += c == '\n';
    const float block = font.get_text_height() * static_cast<float>(line_count);
    float y = ul.y;
    // Three lines of 20 make a block of 60; in a box from 100 to 200 it starts at 120 when centred
    // and at 140 when set to the bottom.
    if (vertical_justification == 1) y = (ul.y + lr.y - block) / 2;
    if (vertical_justification == 2) y = lr.y - block;
    // An anchor, not always a left edge: the font aligns to it in the plain case, while the loop
    // below works out each line's left edge itself.
    const float x = justification == 1 ? (ul.x + lr.x) / 2 : justification == 2 ? lr.x : ul.x;
    if (!pieces) {
        font.render_text(shown, Point2f(x, y), color, justification);
        return;
    }
    // Line by line, piece by piece: the pictures sit in the middle of their line.
    const float height = font.get_text_height();
    const float side = height * picture_share;
    std::size_t start = 0;
    for (float line_top = y;; line_top += height) {
        // The last line has no newline, so the failed search is brought down to the text's end,
        // which also ends the loop below.
        const std::size_t end = std::min(shown.find('\n', start), shown.size());
        const String line = shown.substr(start, end - start);
        const float width = line_width(line);
        float left = justification == 1 ? x - width / 2 : justification == 2 ? x - width : x;
        for (const Text_Piece& piece : pieces_of(line)) {
            if (piece.texture.empty()) {
                font.render_text(piece.text, Point2f(left, line_top), color, 0);
                left += font.get_text_width(piece.text);
            } else {
                left = render_picture(piece, Point2f(left, line_top + (height - side) / 2), side, font, color.a);
            }
        }
        if (end >= shown.size()) break;
        start = end + 1;
    }
}

}  // namespace Varno
