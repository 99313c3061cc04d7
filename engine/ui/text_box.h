// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A box of text: wrapped to its width, in a named font and colour, over an
// optional background. An editable box takes typed text with a blinking cursor.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/i18n.h"
#include "engine/ui/widgets.h"

namespace Varno {

class Font;

// A piece of a line of text: words, or a small picture (a key cap, a pad
// button) standing for a placeholder, with an optional label written on it.
struct Text_Piece {
    String text;  // drawn as words when there is no texture
    String texture;
    String label;  // written on the picture, in the line's font
    friend bool operator==(const Text_Piece&, const Text_Piece&) = default;
};
// How wide a picture piece is at a height: square, or wider for a long label.
float picture_width(const Text_Piece& piece, float side, const Font& font);
// Draws a picture piece with its upper left at `ul`, `side` high, at an
// opacity; returns its right edge.
float render_picture(const Text_Piece& piece, const Point2f& ul, float side, const Font& font, float opacity);

class Text_Box : public Widget {
public:
    // justification: 0 left, 1 centred, 2 right. A tab counts as tab_width
    // spaces.
    Text_Box(const Point2f& upper_left, const Point2f& lower_right, const String& font_name, const String& text,
             const Color& color = Color(), bool editable = false, int justification = 0, int tab_width = 4);
    // A fixed label, shown in the language of the moment.
    Text_Box(const Point2f& upper_left, const Point2f& lower_right, const String& font_name, Label label,
             const Color& color = Color(), bool editable = false, int justification = 0, int tab_width = 4);

    // The box owns the renderer it is given.
    void give_BG_Renderer(Widget_Renderer* renderer) { give_Renderer(renderer); }
    void set_text(const String& text_) { text.set_text(text_); }
    void set_label(Label l) { text.set_label(l); }
    const String& get_text() const { return text.get(); }
    void set_color(const Color& color_) { color = color_; }
    const Color& get_color() const { return color; }
    void set_editable(bool on) { editable = on; }
    bool is_editable() const { return editable; }
    const String& get_font_name() const { return font_name; }
    int get_justification() const { return justification; }
    int get_tab_width() const { return tab_width; }
    // 0 puts the text at the top of the box, 1 centres it vertically, 2
    // puts it at the bottom.
    void set_vertical_justification(int v) { vertical_justification = v; }
    int get_vertical_justification() const { return vertical_justification; }

    // What a "[name]" in the text stands for: pieces to draw in its place, or
    // false to keep it as written. Asked again at every drawing, so the
    // pieces follow the device the player uses now.
    using Piece_Source = std::function<bool(const String& name, std::vector<Text_Piece>& out)>;
    void set_piece_source(Piece_Source source) { pieces = std::move(source); }
    // A line as its pieces (words and pictures), and its width.
    std::vector<Text_Piece> pieces_of(const String& line) const;
    float line_width(const String& line) const;

    bool on_key(const SDL_KeyboardEvent& event) override;
    bool on_text(const char* utf8) override;
    bool takes_text() const override { return editable; }

    // The text as drawn: tabs expanded, wrapped to the width, lines joined
    // by newlines (no cursor).
    String layout_text() const;
    // Whether the blinking cursor shows now.
    bool cursor_visible() const;

protected:
    void render_content() override;

private:
    String font_name;
    Label_Text text;
    Color color;
    bool editable;
    int justification;
    int tab_width;
    int vertical_justification = 0;
    Piece_Source pieces;
};

// Splits text into lines no wider than max_width by the measure given;
// words wider than a line are broken. Explicit newlines are kept.
std::vector<String> wrap_text(const String& text, float max_width, const std::function<float(const String&)>& width_of);

}  // namespace Varno
