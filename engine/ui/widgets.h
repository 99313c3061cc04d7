// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets: rectangles in a state's virtual window that draw themselves and
// answer the pointer, the keyboard and the pad. A Widgets set holds lent
// widgets (never owned) in lending order; that order is also the order in
// which the arrow keys and the pad's stick walk through the choosable ones.
#pragma once

#include <memory>
#include <vector>

#include "SDL.h"
#include "engine/platform/keys.h"
#include "engine/core/types.h"

namespace Varno {

class Widget;
class Widgets;

// The menus' sounds: the choice moving, a button taken, a screen left.
enum class Menu_Sound { move, select, back };
void play_menu_sound(Menu_Sound sound);

// How a widget looks right now: a renderer picks its colours by this.
enum class Widget_Look { normal, hovered, pressed };

// Draws a widget's background and border.
class Widget_Renderer {
public:
    virtual ~Widget_Renderer() = default;
    virtual void render_to(const Widget& widget) const = 0;
    // Colour for text and marks drawn over this background.
    virtual Color text_color(Widget_Look) const { return Color(); }
};

// One flat colour, no border.
class Widget_Renderer_Color : public Widget_Renderer {
public:
    explicit Widget_Renderer_Color(const Color& color_ = Color()) : color(color_) {}
    void render_to(const Widget& widget) const override;
    const Color& get_color() const { return color; }

private:
    Color color;
};

// Six colours, taken as (fill, border) pairs for the three looks:
//   1, 2: normal  (fill, border)
//   3, 4: hovered (fill, border)
//   5, 6: pressed (fill, border)
// With the title's colours: a button at rest is clear with a faint 30 %
// border, under the pointer a light 15 % fill with a white border, and
// pressed dark green with a white border. Text is drawn in the border colour.
class Widget_Renderer_Tricolor : public Widget_Renderer {
public:
    Widget_Renderer_Tricolor(const Color& normal_fill, const Color& normal_border, const Color& hovered_fill,
                             const Color& hovered_border, const Color& pressed_fill, const Color& pressed_border);
    void render_to(const Widget& widget) const override;
    Color text_color(Widget_Look look) const override;
    const Color& fill(Widget_Look look) const;
    const Color& border(Widget_Look look) const;

private:
    Color colors[6];
};

class Widget {
public:
    Widget(const Point2f& upper_left, const Point2f& lower_right);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    const Point2f& get_upper_left() const { return upper_left; }
    const Point2f& get_lower_right() const { return lower_right; }
    void set_upper_left(const Point2f& p) { upper_left = p; }
    void set_lower_right(const Point2f& p) { lower_right = p; }
    bool contains(const Point2f& p) const;

    // Shares a renderer; it must outlive the widget's drawing.
    void lend_Renderer(const Widget_Renderer* renderer_);
    // Hands a renderer over; the widget deletes it.
    void give_Renderer(Widget_Renderer* renderer_);
    const Widget_Renderer* get_Renderer() const;

    // Background through the renderer, then the widget's own content.
    virtual void render();
    virtual void perform_logic() {}

    // Pointer input in virtual-window coordinates.
    virtual void on_mouse_motion(const Point2f& p);
    virtual void on_mouse_button(const Point2f& p, Uint8 button, bool down);
    // True when the key was used.
    virtual bool on_key(const SDL_KeyboardEvent&) { return false; }
    // Typed text (UTF-8); true when it was taken.
    virtual bool on_text(const char*) { return false; }
    // A click, Enter or the pad's button 0 on the chosen widget.
    virtual void on_accept() {}
    // Left (-1) or right (+1) on the chosen widget, from the arrow keys or
    // the d-pad; true when the widget took it as a change of its value.
    virtual bool adjust(int) { return false; }
    // Whether the keyboard and the pad can choose this widget.
    virtual bool is_choosable() const { return false; }
    // Whether it takes typed text.
    virtual bool takes_text() const { return false; }

    bool is_hovered() const { return hovered; }
    bool is_pressed() const { return pressed; }
    bool is_chosen() const { return chosen; }
    void set_chosen(bool on) { chosen = on; }
    void set_pressed(bool on) { pressed = on; }
    // Under the pointer or chosen counts as hovered for the look.
    Widget_Look get_look() const;

protected:
    // What the widget draws over its background.
    virtual void render_content() {}

private:
    friend class Widgets;
    Point2f upper_left, lower_right;
    const Widget_Renderer* renderer = nullptr;
    std::unique_ptr<Widget_Renderer> owned_renderer;
    bool hovered = false;
    bool pressed = false;
    bool chosen = false;
    Widgets* owner = nullptr;
};

class Widgets {
public:
    Widgets() = default;
    ~Widgets();
    Widgets(const Widgets&) = delete;
    Widgets& operator=(const Widgets&) = delete;

    // Lending again moves the widget to the end; a widget is in one set at a time.
    void lend_Widget(Widget& widget);
    void unlend_Widget(Widget& widget);
    bool has_Widget(const Widget& widget) const;
    const std::vector<Widget*>& get_widgets() const { return widgets; }

    void render();
    void perform_logic();

    // Points in virtual-window coordinates.
    void on_mouse_motion(const Point2f& p);
    void on_mouse_button(const Point2f& p, Uint8 button, bool down);
    // Up, down and Tab choose, left and right too unless the chosen widget
    // adjusts; Enter and Space accept; other keys go to the text box that
    // takes text. True when a key was used.
    bool on_key(const SDL_KeyboardEvent& event);
    // Typed text goes to the text box that takes it.
    bool on_text(const char* utf8);
    // Pad: a stick or d-pad step of -1 / +1 moves the choice; accept on button 0.
    // The pointer's lit widget gives way to the choice.
    void choose_step(int step);
    // Up (-1) or down (+1): the next in lending order, or with
    // set_column_moves the nearest choosable widget above or below in the
    // chosen one's column (a grid of key and pad cells), wrapping round. Of
    // two as near, the one in the column the walk came down or up from.
    void choose_up_down(int step);
    void set_column_moves(bool on) { column_moves = on; }
    // Left or right: the chosen widget's adjust; false when it takes none.
    bool adjust_chosen(int step);
    void accept_chosen();
    Widget* get_chosen() const;
    // The first widget that takes typed text, if any.
    Widget* get_text_widget() const;

private:
    void choose_in_column(int step);
    std::vector<Widget*> widgets;
    bool column_moves = false;
    // Where the last up or down move landed and the column it kept to, so
    // a walk through a wide button comes out in the column it went in by.
    const Widget* column_walk_at = nullptr;
    float column_walk_x = 0;
};

}  // namespace Varno
