// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A state that shows widgets in a virtual window laid over the real one
// (letterboxed when the aspect is kept). The pointer reaches the widgets in
// virtual-window coordinates; keys go to the widget set (arrow keys choose,
// Enter accepts, typing edits a text box); the pad's stick, d-pad and
// button 0 choose and accept too.
#pragma once

#include <utility>

#include "engine/core/gamestate.h"
#include "engine/core/types.h"
#include "engine/ui/widgets.h"

namespace Varno {

class Widget_Gamestate : public Gamestate_II {
public:
    explicit Widget_Gamestate(const Rect2f& virtual_window = {{0, 0}, {800, 600}}, bool keep_aspect = true);

    void perform_logic() override;
    void render() override;
    void on_push() override;
    void on_uncover() override;
    void on_pop() override;
    void on_key(const SDL_KeyboardEvent& event) override;
    void on_text(const SDL_TextInputEvent& event) override;
    bool wants_text() const override { return m_widgets.get_text_widget() != nullptr; }
    void on_mouse_motion(const SDL_MouseMotionEvent& event) override;
    void on_mouse_button(const SDL_MouseButtonEvent& event) override;
    void on_joy_axis(const SDL_JoyAxisEvent& event) override;
    void on_joy_hat(const SDL_JoyHatEvent& event) override;
    void on_joy_button(const SDL_JoyButtonEvent& event) override;

    const Rect2f& get_virtual_window() const { return virtual_window; }
    void set_virtual_window(const Rect2f& w) { virtual_window = w; }
    bool get_keep_aspect() const { return keep_aspect; }

    // A window pixel as a virtual-window point.
    Point2f to_virtual(const Point2i& pixel) const;
    // A virtual-window point as the window pixel it is drawn at.
    Point2i to_window(const Point2f& point) const;

    Widgets& get_widgets() { return m_widgets; }

protected:
    Widgets m_widgets;

private:
    Rect2f virtual_window;
    bool keep_aspect;
    // The stick's last step, so a held stick moves the choice once.
    int stick_step = 0;
    int stick_side = 0;
};

// The "--widgets-selftest" mode: a window with one button; 0 once it is clicked.
int widgets_selftest(int argc, char** argv);

}  // namespace Varno
