// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/asset_lists.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/video/video.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// Finds the fonts that fonts.txt names, opens them with SDL_ttf, and measures and draws text with
// them. A lookup by name reads the list on first need, settles on a file, opens it and keeps the
// Font, so later lookups return the same object until a reload. Measuring and drawing both split
// text at newlines and swap undrawable characters first, so a width agrees with what is drawn.
constexpr int max_font_size = 512;

// N newlines give N + 1 lines: "a\n" gives "a" and "", and empty text gives one empty line. Blank
// lines are kept because render_text moves down by one line height for each.
std::vector<String> split_lines(const String& text) {
    std::vector<String> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == String::npos ? String::npos : nl - start));
        if (nl == String::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The line as the font can draw it: a character it has no glyph for (or a
// broken byte) shows as the replacement mark, or '?' where the font lacks
// that too. Plain ASCII lines go untouched.
String drawable_line(void* ttf, const String& line) {
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would pass as
    // ASCII.
    if (!ttf || std::all_of(line.begin(), line.end(), [](char c) { return (unsigned char)c < 0x80; })) return line;
    TTF_Font* font = static_cast<TTF_Font*>(ttf);
    const String mark = TTF_GlyphIsProvided32(font, 0xFFFD) ? "\xEF\xBF\xBD" : "?";
    String out;
    const auto* p = reinterpret_cast<const unsigned char*>(line.c_str());
    const auto* end = p + line.size();
    while (p < end) {
        // The lead byte tells how many continuation bytes follow: 0xE2 gives 2. A stray
        // continuation byte, or 0xF8 and above, gives -1.
        int extra = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
        Uint32 code = extra == 0 ? *p : extra == 1 ? (*p & 0x1F) : extra == 2 ? (*p & 0x0F) : (*p & 0x07);
        int i = 1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC. The loop stops
        // at the end of the line or at a byte that is no continuation.
        for (; extra > 0 && i <= extra && p + i < end && (p[i] & 0xC0) == 0x80; ++i) code = (code << 6) | (p[i] & 0x3F);
        // A sequence cut short becomes one mark, and reading resumes at the byte that broke it: E2
        // 82 41 gives a mark, then "A". A bad lead byte is skipped alone.
        if (extra < 0 || i <= extra) {
            out += mark;
            p += extra < 0 ? 1 : i;
            continue;
        }
        if (code < 0x80 || TTF_GlyphIsProvided32(font, code))
            out.append(reinterpret_cast<const char*>(p), std::size_t(extra + 1));
        else
            out += mark;
        p += extra + 1;
    }
    return out;
}

// A family the way fonts.txt names it ("DejaVu Sans:bold"), not a file.
bool is_family(const String& font_name) {
    const auto ends = [&](const char* tail) {
        const String t(tail);
        // The size test comes first because the subtraction would wrap around for a name shorter
        // than the ending.
        return font_name.size() >= t.size() && font_name.compare(font_name.size() - t.size(), t.size(), t) == 0;
    };
    return font_name.find('/') == String::npos && !ends(".ttf") && !ends(".otf") && !ends(".ttc");
}

// The file fontconfig has for the family; empty when it has none of that
// family (its nearest other font is not what fonts.txt asked for).
String family_file(const String& font_name) {
    if (!FcInit()) return String();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(font_name.c_str()));
    if (!pattern) return String();
    String wanted;
    FcChar8* family = nullptr;
    // The family is copied out before the substitutions below, which add other families to the
    // pattern.
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch) wanted = reinterpret_cast<char*>(family);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    String file;
    if (match) {
        FcChar8* found_family = nullptr;
        FcChar8* found_file = nullptr;
        // A pattern that names no family, such as ":bold", accepts whatever font matches.
        bool same = wanted.empty();
        // A font can carry several family names, so each is compared, ignoring case, until one
        // fits or the list ends.
        for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &found_family) == FcResultMatch; ++i)
            same = FcStrCmpIgnoreCase(found_family, reinterpret_cast<const FcChar8*>(wanted.c_str())) == 0;
        if (same && FcPatternGetString(match, FC_FILE, 0, &found_file) == FcResultMatch)
            file = reinterpret_cast<char*>(found_file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

float line_width(void* ttf, int point_size, const String& text) {
    if (text.empty()) return 0;
    const String line = drawable_line(ttf, text);
    int w = 0, h = 0;
    if (ttf && TTF_SizeUTF8(static_cast<TTF_Font*>(ttf), line.c_str(), &w, &h) == 0) return float(w);
    // No font file at all: a rough width keeps layout sane.
    return 0.6f * float(point_size) * float(line.size());
}

// How far left of the anchor a line starts: for width 100, 50 when centred (1), 100 when
// right-aligned (2), and 0 for any other value.
float justify_offset(float width, int justification) {
    if (justification == 1) return width / 2;
    if (justification == 2) return width;
    return 0;
}

}  // namespace

Fonts& get_Fonts() { return get_Engine().fonts; }

// Joins the words from `first` up to, but not including, the last, which holds the point size:
// "hud DejaVu Sans 18" from 1 gives "DejaVu Sans".
String font_name_of(const std::vector<String>& words, std::size_t first) {
    String name = first < words.size() ? words[first] : String();
    for (std::size_t i = first + 1; i + 1 < words.size(); ++i) name += " " + words[i];
    return name;
}

String font_file(const String& font_name) {
    if (!is_family(font_name)) return asset_path(font_name);
    const String file = family_file(font_name);
    return file.empty() ? String(default_font_path) : file;
}

Fonts::~Fonts() {
    // Fonts cannot be closed once SDL_ttf has shut down.
    if (!TTF_WasInit()) return;
    for (auto& [name, font] : fonts)
        if (font->ttf) TTF_CloseFont(static_cast<TTF_Font*>(font->ttf));
    for (auto& font : retired)
        if (font->ttf) TTF_CloseFont(static_cast<TTF_Font*>(font->ttf));
}

void Fonts::ensure_listed() {
    if (listed) return;
    // Set before reading, so a list that yields nothing is not read again at every lookup;
    // reload() clears it.
    listed = true;
    for (const auto& w : read_asset_list("fonts.txt")) {
        if (w.size() < 3) {
            warn_once("fonts.txt: the entry \"" + w[0] + "\" needs a file and a point size");
            continue;
        }
        // Text that is no number reads as 0 and is refused below; the range check also makes the
        // narrowing to int lossless.
        const long size = std::strtol(w.back().c_str(), nullptr, 10);
        if (size < 1 || size > max_font_size) {
            warn_once("fonts.txt: the entry \"" + w[0] + "\" has a bad point size " + w.back());
            continue;
        }
        // When a name is listed twice, the later entry wins.
        entries[w[0]] = {font_name_of(w, 1), int(size)};
    }
}

// Names that are unlisted or fail to open get a Font too, so the search runs once per name. The
// Font lives on the heap, so the reference survives growth of the map and a reload.
Font& Fonts::operator[](const String& name) {
    if (const auto it = fonts.find(name); it != fonts.end()) return *it->second;
    ensure_listed();
    if (!TTF_WasInit() && TTF_Init() != 0) warn_once(String("cannot start the font library: ") + TTF_GetError());

    auto font = std::make_unique<Font>();
    font->name = name;
    const auto entry = entries.find(name);
    if (entry == entries.end()) {
        warn_once("font \"" + name + "\" is not listed in assets/fonts.txt; using the default font");
        font->path = default_font_path;
        font->point_size = default_font_size;
    } else {
        font->path = entry->second.first;
        font->point_size = entry->second.second;
    }
    // Only a listed name needs resolving; the default path is used as it stands.
    if (entry != entries.end()) font->path = font_file(font->path);
    if (TTF_WasInit()) {
        // A FIFO or a device in place of a font would hold start-up.
        const File_Read::Result file = File_Read::check(font->path, File_Read::max_asset_bytes, "a font file");
        if (file.ok()) font->ttf = TTF_OpenFont(font->path.c_str(), font->point_size);
        if (!font->ttf && font->path != default_font_path) {
            warn_once("font \"" + name + "\": " + font->path + " " +
                      (file.ok() ? String("cannot be opened") : file.problem) + "; using the default font");
            // The path is changed along with the font, so it names the file last tried.
            font->path = default_font_path;
            if (File_Read::check(font->path, File_Read::max_asset_bytes, "a font file").ok())
                font->ttf = TTF_OpenFont(font->path.c_str(), font->point_size);
        }
    }
    if (!font->ttf) warn_once("font \"" + name + "\": no font file could be opened; text is not drawn");
    // With no font open, the point size serves as line height, so lines still advance.
    font->text_height = font->ttf ? float(TTF_FontHeight(static_cast<TTF_Font*>(font->ttf))) : float(font->point_size);
    return *(fonts[name] = std::move(font));
}

bool Fonts::is_listed(const String& name) {
    ensure_listed();
    return entries.count(name) > 0;
}

void Fonts::forget_gl_objects() { get_Engine().video_backend().forget_text(); }

void Fonts::reload() {
    // Open TTF fonts stay valid for Font references still held elsewhere.
    forget_gl_objects();
    listed = false;
    entries.clear();
    // Moving leaves null pointers in the map, so it must be cleared before the next lookup, which
    // would dereference them.
    for (auto& [name, font] : fonts) retired.push_back(std::move(font));
    fonts.clear();
}

float Font::get_text_width(const String& text) const {
    float widest = 0;
    for (const String& line : split_lines(text)) widest = std::max(widest, line_width(ttf, point_size, line));
    return widest;
}

void Font::render_text(const String& text, const Point2f& position, const Color& color, int justification) const {
    render_text(text, Point3f(position.x, position.y, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), color, justification);
}

// `right` and `down` are the steps for one unit along and below the line; only their x and y are
// used, as with `position`. With right (0, 1) and position (100, 50), a point 10 along the line
// lands at (100, 60).
void Font::render_text(const String& text, const Point3f& position, const Vector3f& right, const Vector3f& down,
                       const Color& color, int justification) const {
    const auto at = [&](float u, float v) {
        return Point2f(position.x + right.x * u + down.x * v, position.y + right.y * u + down.y * v);
    };
    float y = 0;
    for (const String& given : split_lines(text)) {
        if (!given.empty()) {
            const String line = drawable_line(ttf, given);
            const float w = line_width(ttf, point_size, line);
            const float x = -justify_offset(w, justification);
            // The corners run top left, bottom left, bottom right, top right, as seen in the
            // text's own axes.
            const std::array<Point2f, 4> corners{at(x, y), at(x, y + text_height), at(x + w, y + text_height),
                                                 at(x + w, y)};
            get_Video().draw_text_quad(corners, ttf, color, line, name);
        }
        // Outside the test above, so an empty line still takes up its height.
        y += text_height;
    }
}

}  // namespace Varno
