// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/key_prompt.h"

#include "engine/video/fonts.h"

using namespace Varno;

namespace {

constexpr const char* label_font = "multitude";

// The one picture that the setter replaces and the width and drawing calls read, built on first
// use.
Text_Piece& picture() {
    static Text_Piece shown{"", "action_button", ""};
    return shown;
}

}  // namespace

void set_use_picture(const Text_Piece& piece) {
    // A piece without a texture is replaced whole, its other fields dropped too.
    picture() = piece.texture.empty() ? Text_Piece{"", "action_button", ""} : piece;
}

const Text_Piece& use_picture() { return picture(); }

float use_key_width(float side) { return picture_width(picture(), side, get_Fonts()[label_font]); }

float render_use_key(const Point2f& ul, const Point2f& lr, float opacity) {
    // Only the box's height counts: from (2, 3) to (9, 5) gives height 2, and lr.x is ignored.
    return render_picture(picture(), ul, lr.y - ul.y, get_Fonts()[label_font], opacity);
}
