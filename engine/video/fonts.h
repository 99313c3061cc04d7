// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The font database: names from assets/fonts.txt ("name family point_size",
// the family as fontconfig names it, "DejaVu Sans:bold", or a font file). A
// family the system lacks gives the default font, quietly; a name that is
// not listed, or whose file fails to open, warns once and gives it too.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/types.h"

namespace Varno {

class Font {
public:
    const String& get_name() const { return name; }
    // Height of one line of text in pixels.
    float get_text_height() const { return text_height; }
    // Width in pixels of the widest line of the text.
    float get_text_width(const String& text) const;

    // Draws text with its top at position.y and, by justification, its left
    // (0), centre (1) or right (2) at position.x. A newline starts a new line
    // one text height lower. Coordinates are those of the current 2D view.
    void render_text(const String& text, const Point2f& position, const Color& color = Color(),
                     int justification = 0) const;
    // The same on a plane: a text pixel to the right moves by `right`, one
    // down by `down` (so (4,0,0) and (0,4,0) draw four times the size).
    void render_text(const String& text, const Point3f& position, const Vector3f& right, const Vector3f& down,
                     const Color& color = Color(), int justification = 0) const;

private:
    friend class Fonts;
    String name;
    String path;
    int point_size = 0;
    float text_height = 0;
    void* ttf = nullptr;  // TTF_Font*, null when no file could be opened
};

class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    Font& operator[](const String& name);
    // Whether fonts.txt lists `name` (with a file and a size), without opening anything.
    bool is_listed(const String& name);
    void reload();
    // Drops rendered text kept for reuse (after a lost GL context).
    void forget_gl_objects();

private:
    void ensure_listed();
    bool listed = false;
    std::map<String, std::pair<String, int>> entries;  // name -> path, size
    std::map<String, std::unique_ptr<Font>> fonts;
    std::vector<std::unique_ptr<Font>> retired;  // kept alive across reload
};

Fonts& get_Fonts();

// The file for a fonts.txt entry's family or file (`font_name`): a file as
// asset_path gives it, a family as fontconfig has it, else the default.
String font_file(const String& font_name);

// A fonts.txt entry's family or file from its words: those from `first` up to
// the point size, which is last; a family name may have spaces.
String font_name_of(const std::vector<String>& words, std::size_t first);

// The font used when a name or family is missing.
constexpr const char* default_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int default_font_size = 16;

}  // namespace Varno
