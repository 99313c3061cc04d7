// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pause menu: drawn over the dimmed state under it, with Resume (also
// Escape or the pad's Start), Title screen (ends the game), Controls,
// Assists, Video settings, effects and music volume and Quit. The controls, video, volume
// and quit widgets are nested here so the title screen can use them too.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/gamestate.h"
#include "engine/core/settings.h"
#include "engine/ui/text_box.h"
#include "engine/ui/sub_screen.h"
#include "engine/ui/text_button.h"

namespace Varno {

class Popup_Menu_State : public Sub_Screen {
public:
    // Opens the video settings screen.
    class Configure_Video_Button : public Text_Button {
    public:
        Configure_Video_Button(const Point2f& upper_left, const Point2f& lower_right);
        void on_accept() override;
    };

    // Opens the game's controls screen (set_controls_screen); nothing
    // without one.
    class Controls_Button : public Text_Button {
    public:
        Controls_Button(const Point2f& upper_left, const Point2f& lower_right);
        void on_accept() override;
    };

    // Opens the game's assists screen (set_assists_screen); nothing without one.
    class Assists_Button : public Text_Button {
    public:
        Assists_Button(const Point2f& upper_left, const Point2f& lower_right);
        void on_accept() override;
    };

    // One volume, 0 to 100 % in steps of 10, stored with the settings: the
    // left or right arrow (or d-pad) and a click on the left or right half
    // lower or raise it; Enter or pad A raises it, stopping at 100 %.
    class Volume_Button : public Step_Button {
    public:
        enum Kind { effects, music };
        Volume_Button(const Point2f& upper_left, const Point2f& lower_right, Kind kind);
        void on_accept() override;
        bool adjust(int step) override;
        void perform_logic() override;
        // The volume in percent.
        int percent() const;
        // Sets it (clamped), applies it and stores it.
        void set_percent(int percent);

    private:
        Kind kind;
    };

    // Ends the program.
    class Quit_Button : public Text_Button {
    public:
        Quit_Button(const Point2f& upper_left, const Point2f& lower_right);
        void on_accept() override;
    };

    // `note` is shown under the buttons (the game's progress).
    explicit Popup_Menu_State(const String& note = String());
    // With `restart`, a "Restart room" choice beside Resume calls it and
    // closes the menu.
    Popup_Menu_State(const String& note, std::function<void()> restart);

    void on_push() override;

    // Closes the menu.
    void resume() { close(); }
    // Restarts the room under the menu and closes it.
    void restart_room();
    bool offers_restart() const { return bool(restart); }
    // Closes the menu and the game under it, back to the title.
    void back_to_title();
    const String& get_note() const { return note_box.get_text(); }

protected:
    bool closes_on(Uint8 pad_button) const override;

private:
    class Menu_Button : public Text_Button {
    public:
        Menu_Button(const Point2f& ul, const Point2f& lr, Label text, Popup_Menu_State& menu_, int which_);
        void on_accept() override;

    private:
        Popup_Menu_State& menu;
        int which;
    };

    Text_Box heading;
    Text_Box note_box;
    Menu_Button resume_button;
    Menu_Button restart_button;
    std::function<void()> restart;
    Menu_Button title_button;
    Controls_Button controls_button;
    Assists_Button assists_button;
    Configure_Video_Button video_button;
    Volume_Button effects_button;
    Volume_Button music_button;
    Quit_Button quit_button;
    Widget_Renderer_Tricolor button_look;
};

// What the Controls buttons open: the game's controls screen.
void set_controls_screen(std::function<Gamestate()> make);
// What the Assists buttons open: the game's assists screen.
void set_assists_screen(std::function<Gamestate()> make);

// The video settings screen: windowed or fullscreen, whole-pixel scaling or
// filling the window, the frame limit, a choice of window sizes, Undo (back to how it was
// when the screen opened) and Back, and the language (Enter or right for the
// next, left for the one before; Undo leaves it). Every change applies at once and is
// remembered between runs.
class Video_Settings_State : public Sub_Screen {
public:
    Video_Settings_State();

    // Applies and stores a mode; false when the window refused it.
    bool apply(int width, int height, bool fullscreen);
    // Changes the language by `step` places in the list, at once and for good.
    void step_language(int step);
    void undo();

    // The window sizes offered.
    static const std::vector<Point2i>& offered_sizes();

private:
    class Choice_Button : public Text_Button {
    public:
        Choice_Button(const Point2f& ul, const Point2f& lr, const String& text, Video_Settings_State& screen_,
                      int which_);
        Choice_Button(const Point2f& ul, const Point2f& lr, Label text, Video_Settings_State& screen_, int which_);
        bool adjust(int step) override;
        void on_accept() override;

    private:
        Video_Settings_State& screen;
        int which;
    };
    void refresh_labels();

    Point2i original_size;
    bool original_fullscreen;
    Scaling original_scaling;
    Frame_Limit original_frame_limit;
    Text_Box heading;
    Choice_Button fullscreen_button;
    Choice_Button scaling_button;
    Choice_Button frame_limit_button;
    Choice_Button language_button;
    std::vector<std::unique_ptr<Choice_Button>> size_buttons;
    Choice_Button undo_button;
    Choice_Button back_button;
    Widget_Renderer_Tricolor button_look;
};

}  // namespace Varno
