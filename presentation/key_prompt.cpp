// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/key_prompt.h"

#include <algorithm>

#include "engine/fonts.h"
#include "engine/renderables.h"

using namespace Varno;

namespace {

constexpr const char* default_label = "E";
constexpr const char* label_font = "multitude";
// The name fills this much of the cap's height; the cap's face is its upper
// three quarters.
constexpr float label_height = 0.55f, face_middle = 0.42f, side_margin = 0.2f;

String& label() {
    static String text = default_label;
    return text;
}

}  // namespace

void set_use_key_label(const String& text) { label() = text.empty() ? String(default_label) : text; }

const String& use_key_label() { return label(); }

float use_key_width(float side) {
    if (label() == default_label) return side;
    const Font& font = get_Fonts()[label_font];
    const float scale = side * label_height / std::max(1.0f, font.get_text_height());
    return std::max(side, font.get_text_width(label()) * scale + 2 * side_margin * side);
}

float render_use_key(const Point2f& ul, const Point2f& lr, float opacity) {
    const Color tint(opacity, 1, 1, 1);
    if (label() == default_label) {
        render_image("action_button", ul, lr, false, tint);
        return lr.x;
    }
    const float side = lr.y - ul.y;
    const Font& font = get_Fonts()[label_font];
    const float scale = side * label_height / std::max(1.0f, font.get_text_height());
    const float text_width = font.get_text_width(label()) * scale;
    const float width = use_key_width(side);
    render_image("key_cap", ul, Point2f(ul.x + width, lr.y), false, tint);
    const Color ink(opacity, 0.1f, 0.08f, 0.12f);
    const float text_top = ul.y + side * face_middle - font.get_text_height() * scale / 2;
    font.render_text(label(), Point3f(ul.x + (width - text_width) / 2, text_top, 0), Vector3f(scale, 0, 0),
                     Vector3f(0, scale, 0), ink, 0);
    return ul.x + width;
}
