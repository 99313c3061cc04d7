// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A push button with a line of text. Lit under the pointer, when chosen by
// keyboard or pad, and while pressed; a press and release inside it (or
// Enter / pad button 0 while chosen) calls on_accept.
#pragma once

#include "engine/core/i18n.h"
#include "engine/ui/widgets.h"

namespace Varno {

class Text_Button : public Widget {
public:
    Text_Button(const Point2f& upper_left, const Point2f& lower_right, const String& font_name, const String& text);
    // A fixed label, drawn in the language of the moment.
    Text_Button(const Point2f& upper_left, const Point2f& lower_right, const String& font_name, Label label);

    void on_mouse_button(const Point2f& p, Uint8 button, bool down) override;
    bool is_choosable() const override { return true; }

    void set_text(const String& text_) { text.set_text(text_); }
    void set_label(Label l) { text.set_label(l); }
    const String& get_text() const { return text.get(); }
    const String& get_font_name() const { return font_name; }

protected:
    void render_content() override;

private:
    String font_name;
    Label_Text text;
};

// A button that steps a value: a click on its left half is adjust(-1), on
// its right half adjust(+1), as the left and right keys are.
class Step_Button : public Text_Button {
public:
    using Text_Button::Text_Button;
    void on_mouse_button(const Point2f& p, Uint8 button, bool down) override;

private:
    int click_step = 1;
};

}  // namespace Varno
