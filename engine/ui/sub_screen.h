// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A screen laid over the game or the title (the pause menu, the controls,
// the assists, the video settings, the stations): it draws what lies under
// it, dimmed, then its widgets; Escape and the pad's Back close it with the
// back sound. A screen opened over this one shows what lies under this one,
// not its buttons.
#pragma once

#include <memory>

#include "engine/core/gamestate.h"
#include "engine/ui/widget_gamestate.h"

namespace Varno {

class Sub_Screen : public Widget_Gamestate {
public:
    // Remembers the state on top when built: that is the one drawn under it.
    explicit Sub_Screen(const Rect2f& virtual_window = {{0, 0}, {800, 600}}, bool keep_aspect = true);

    void render() override;
    void render_backdrop() override;
    void on_key(const SDL_KeyboardEvent& event) override;
    void on_joy_button(const SDL_JoyButtonEvent& event) override;

    // Closes the screen if it is on top.
    virtual void close();

protected:
    // The pad buttons that close the screen: Back, and for the pause menu Start.
    virtual bool closes_on(Uint8 pad_button) const;
    const std::weak_ptr<Gamestate_Base>& get_under() const { return under; }

private:
    std::weak_ptr<Gamestate_Base> under;
};

// The buttons' look on these screens: a dark plate, lighter when chosen.
Widget_Renderer_Tricolor sub_screen_button_look();

}  // namespace Varno
