// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen template: the game's name over Play, Instructions,
// Controls, video settings, effects and music volume and Quit, in an 800 x 600 virtual window with the aspect
// kept. Play pushes a new Play_State_T, so every game starts afresh;
// Instructions pushes a new Instructions_State_T. The widgets are protected
// so the game's title can move, restyle or remove them.
#pragma once

#include <memory>

#include "engine/core/game.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/core/resources.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/video/video.h"
#include "engine/ui/widget_gamestate.h"

namespace Varno {

namespace Title_Layout {
constexpr float virtual_width = 800, virtual_height = 600;
constexpr int title_tab_width = 5;
constexpr const char* button_font = "system_36_800x600";
}  // namespace Title_Layout

template <class Play_State_T, class Instructions_State_T>
class Title_State : public Widget_Gamestate {
public:
    explicit Title_State(const String& title_text)
        : Widget_Gamestate({{0, 0}, {Title_Layout::virtual_width, Title_Layout::virtual_height}}, true),
          title(Point2f(0, 50), Point2f(800, 250), "title", title_text, get_Colors()["title_text"], false, 0,
                Title_Layout::title_tab_width),
          play_button(Point2f(200, 250), Point2f(600, 310), Title_Layout::button_font, Label{N_("Play")}),
          instructions_button(Point2f(200, 330), Point2f(600, 390), Title_Layout::button_font,
                              Label{N_("Instructions")}),
          controls_button(Point2f(200, 410), Point2f(390, 470)),
          assists_button(Point2f(200, 410), Point2f(390, 470)),
          configure_video_button(Point2f(410, 410), Point2f(600, 470)),
          effects_button(Point2f(200, 490), Point2f(390, 550), Popup_Menu_State::Volume_Button::effects),
          music_button(Point2f(410, 490), Point2f(600, 550), Popup_Menu_State::Volume_Button::music),
          quit_button(Point2f(200, 560), Point2f(600, 600)) {
        title.give_BG_Renderer(new Widget_Renderer_Color(Color(0, 0, 0, 0)));
        // The name sits in the middle of its band whatever the font's height.
        title.set_vertical_justification(1);
        m_widgets.lend_Widget(title);
        m_widgets.lend_Widget(play_button);
        m_widgets.lend_Widget(instructions_button);
        m_widgets.lend_Widget(controls_button);
        m_widgets.lend_Widget(configure_video_button);
        m_widgets.lend_Widget(effects_button);
        m_widgets.lend_Widget(music_button);
        m_widgets.lend_Widget(quit_button);
    }

    ~Title_State() override { get_Video().set_clear_color(Color(1, 0, 0, 0)); }

protected:
    class Play_Button : public Text_Button {
    public:
        using Text_Button::Text_Button;
        void on_accept() override { get_Game().push_state(std::make_shared<Play_State_T>()); }
    };
    class Instructions_Button : public Text_Button {
    public:
        using Text_Button::Text_Button;
        void on_accept() override { get_Game().push_state(std::make_shared<Instructions_State_T>()); }
    };

    Text_Box title;
    Play_Button play_button;
    Instructions_Button instructions_button;
    Popup_Menu_State::Controls_Button controls_button;
    // Not lent here: a game that has assists places it.
    Popup_Menu_State::Assists_Button assists_button;
    Popup_Menu_State::Configure_Video_Button configure_video_button;
    Popup_Menu_State::Volume_Button effects_button;
    Popup_Menu_State::Volume_Button music_button;
    Popup_Menu_State::Quit_Button quit_button;
};

}  // namespace Varno
