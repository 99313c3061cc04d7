// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/widgets.h"

#include <algorithm>

#include "engine/video/renderables.h"
#include "engine/audio/sound.h"
#include "engine/video/video.h"

namespace Varno {
namespace {

constexpr float border_thickness = 2.0f;

// Fully clear colours draw nothing. The texture is taken off first so that the fill shows the
// plain vertex colours.
void fill_rect(const Point2f& ul, const Point2f& lr, const Color& color) {
    if (color.a <= 0) return;
    get_Video().unapply_texture();
    Quadrilateral<Vertex2f_Color>(Vertex2f_Color(ul, color), Vertex2f_Color(Point2f(ul.x, lr.y), color),
                                  Vertex2f_Color(lr, color), Vertex2f_Color(Point2f(lr.x, ul.y), color))
        .render();
}

void frame_rect(const Point2f& ul, const Point2f& lr, const Color& color) {
    if (color.a <= 0) return;
    // Capped at half the smaller side, so a rectangle 3 high gets a 1.5 border and opposite strips
    // never cross.
    const float t = std::min({border_thickness, (lr.x - ul.x) / 2, (lr.y - ul.y) / 2});
    if (t <= 0) return;
    // The side strips run between the top and bottom ones, so no corner is painted twice, which
    // would show as a denser spot in a translucent colour.
    fill_rect(ul, Point2f(lr.x, ul.y + t), color);
    fill_rect(Point2f(ul.x, lr.y - t), lr, color);
    fill_rect(Point2f(ul.x, ul.y + t), Point2f(ul.x + t, lr.y - t), color);
    fill_rect(Point2f(lr.x - t, ul.y + t), Point2f(lr.x, lr.y - t), color);
}

int look_index(Widget_Look look) {
    switch (look) {
    case Widget_Look::hovered: return 1;
    case Widget_Look::pressed: return 2;
    default: return 0;
    }
}

}  // namespace

void Widget_Renderer_Color::render_to(const Widget& widget) const {
    fill_rect(widget.get_upper_left(), widget.get_lower_right(), color);
}

Widget_Renderer_Tricolor::Widget_Renderer_Tricolor(const Color& normal_fill, const Color& normal_border,
                                                   const Color& hovered_fill, const Color& hovered_border,
                                                   const Color& pressed_fill, const Color& pressed_border)
    : colors{normal_fill, normal_border, hovered_fill, hovered_border, pressed_fill, pressed_border} {}

// Fill and border sit side by side: pressed has index 2, so its fill is colors[4] and its border
// colors[5].
const Color& Widget_Renderer_Tricolor::fill(Widget_Look look) const { return colors[2 * look_index(look)]; }
const Color& Widget_Renderer_Tricolor::border(Widget_Look look) const { return colors[2 * look_index(look) + 1]; }

void Widget_Renderer_Tricolor::render_to(const Widget& widget) const {
    const Widget_Look look = widget.get_look();
    fill_rect(widget.get_upper_left(), widget.get_lower_right(), fill(look));
    frame_rect(widget.get_upper_left(), widget.get_lower_right(), border(look));
}

Color Widget_Renderer_Tricolor::text_color(Widget_Look look) const {
    // A faint border would make faint text; keep the text readable at rest.
    Color c = border(look);
    c.a = 1;
    return c;
}

Widget::Widget(const Point2f& upper_left_, const Point2f& lower_right_)
    : upper_left(upper_left_), lower_right(lower_right_) {}

// A widget that dies first takes itself out of its set; if the set dies first, its destructor
// clears owner, so this one does not call into a dead set.
Widget::~Widget() {
    if (owner) owner->unlend_Widget(*this);
}

bool Widget::contains(const Point2f& p) const {
    // The right and lower edges are outside, so two widgets that share an edge never both hold the
    // same point.
    return p.x >= upper_left.x && p.x < lower_right.x && p.y >= upper_left.y && p.y < lower_right.y;
}

void Widget::lend_Renderer(const Widget_Renderer* renderer_) {
    owned_renderer.reset();
    renderer = renderer_;
}

void Widget::give_Renderer(Widget_Renderer* renderer_) {
    owned_renderer.reset(renderer_);
    renderer = renderer_;
}

const Widget_Renderer* Widget::get_Renderer() const { return renderer; }

void Widget::render() {
    if (renderer) renderer->render_to(*this);
    render_content();
}

void Widget::on_mouse_motion(const Point2f& p) { hovered = contains(p); }

void Widget::on_mouse_button(const Point2f& p, Uint8, bool) { hovered = contains(p); }

Widget_Look Widget::get_look() const {
    // Pressed outranks the rest, even after the pointer has slid off the widget with the button
    // held.
    if (pressed) return Widget_Look::pressed;
    if (hovered || chosen) return Widget_Look::hovered;
    return Widget_Look::normal;
}

Widgets::~Widgets() {
    for (Widget* w : widgets) w->owner = nullptr;
}

void Widgets::lend_Widget(Widget& widget) {
    if (widget.owner && widget.owner != this) widget.owner->unlend_Widget(widget);
    // Taken out before being added, so a widget is never in the list twice and is now drawn last,
    // over the others.
    widgets.erase(std::remove(widgets.begin(), widgets.end(), &widget), widgets.end());
    widgets.push_back(&widget);
    widget.owner = this;
}

void Widgets::unlend_Widget(Widget& widget) {
    widgets.erase(std::remove(widgets.begin(), widgets.end(), &widget), widgets.end());
    // The walk marker is a bare pointer, so it must not outlast the widget's stay. The state flags
    // are cleared below so that a widget lent again starts at rest.
    if (column_walk_at == &widget) column_walk_at = nullptr;
    if (widget.owner == this) widget.owner = nullptr;
    widget.hovered = widget.pressed = widget.chosen = false;
}

bool Widgets::has_Widget(const Widget& widget) const {
    return std::find(widgets.begin(), widgets.end(), &widget) != widgets.end();
}

void Widgets::render() {
    for (Widget* w : std::vector<Widget*>(widgets)) w->render();
}

void Widgets::perform_logic() {
    // Logic may add or remove widgets, so this walks a copy and skips those already gone;
    // has_Widget compares addresses only.
    for (Widget* w : std::vector<Widget*>(widgets))
        if (has_Widget(*w)) w->perform_logic();
}

void Widgets::on_mouse_motion(const Point2f& p) {
    // The pointer takes over from a keyboard choice.
    for (Widget* w : widgets) {
        w->chosen = false;
        w->on_mouse_motion(p);
    }
}

void Widgets::on_mouse_button(const Point2f& p, Uint8 button, bool down) {
    // A copy: accepting may change the set (a button that closes its screen).
    for (Widget* w : std::vector<Widget*>(widgets))
        if (has_Widget(*w)) w->on_mouse_button(p, button, down);
}

Widget* Widgets::get_chosen() const {
    for (Widget* w : widgets)
        if (w->chosen) return w;
    return nullptr;
}

Widget* Widgets::get_text_widget() const {
    for (Widget* w : widgets)
        if (w->takes_text()) return w;
    return nullptr;
}

void play_menu_sound(Menu_Sound sound) {
    // In the order of Menu_Sound, whose value is the index; a new sound needs its name at the same
    // place.
    static const char* const names[] = {"menu_move", "menu_select", "menu_back"};
    play_sound(names[static_cast<int>(sound)]);
}

void Widgets::choose_step(int step) {
    std::vector<Widget*> choosable;
    for (Widget* w : widgets)
        if (w->is_choosable()) choosable.push_back(w);
    if (choosable.empty() || step == 0) return;
    const int n = static_cast<int>(choosable.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (choosable[i]->chosen) at = i;
    // With no choice yet, the walk goes on from the widget under the pointer.
    if (at < 0)
        for (int i = 0; i < n; ++i)
            if (choosable[i]->hovered) at = i;
    // With no start, a forward step takes the first and a backward one the last. The second
    // remainder is there because % keeps the sign in C++: from 0 with step -1 among 3 widgets, -1
    // becomes 2.
    int next;
    if (at < 0)
        next = step > 0 ? 0 : n - 1;
    else
        next = ((at + step) % n + n) % n;
    // Hover is cleared too, or the widget under the pointer would stay lit beside the chosen one.
    for (Widget* w : widgets) w->chosen = w->hovered = false;
    choosable[next]->chosen = true;
    if (next != at) play_menu_sound(Menu_Sound::move);
}

bool Widgets::adjust_chosen(int step) {
    Widget* w = get_chosen();
    if (!w || !w->adjust(step)) return false;
    play_menu_sound(Menu_Sound::move);
    return true;
}

void Widgets::accept_chosen() {
    Widget* w = get_chosen();
    if (!w)
        for (Widget* h : widgets)
            if (h->hovered && h->is_choosable()) w = h;
    if (!w) return;
    play_menu_sound(Menu_Sound::select);
    w->on_accept();
}

bool Widgets::on_text(const char* utf8) {
    Widget* text = get_text_widget();
    return text && text->on_text(utf8);
}

bool Widgets::on_key(const SDL_KeyboardEvent& event) {
    const Key key = event.keysym.sym;
    const bool down = event.type == SDL_KEYDOWN;
    Widget* text = get_text_widget();
    Widget* chosen = get_chosen();
    // With nothing chosen yet, the button under the pointer is the one.
    if (!chosen)
        for (Widget* w : widgets)
            if (w->hovered && w->is_choosable()) chosen = w;
    // Space is left to the text box when the set has one. A chosen widget gets Enter even then, as
    // this is handled before text->on_key.
    const bool accept_key = key == SDLK_RETURN || key == SDLK_KP_ENTER || (key == SDLK_SPACE && !text);
    if (down && chosen && accept_key) {
        play_menu_sound(Menu_Sound::select);
        chosen->on_accept();
        return true;
    }
    // Nothing chosen and nothing under the pointer: Enter shows where it is.
    if (down && !chosen && !text && accept_key) {
        choose_step(+1);
        return get_chosen() != nullptr;
    }
    // The text box is offered releases as well as presses, and before the arrows and Tab move the
    // choice, so it can claim those keys.
    if (text && text->on_key(event)) return true;
    if (!down) return false;
    switch (key) {
    case SDLK_LEFT:
        if (!adjust_chosen(-1)) choose_step(-1);
        return true;
    case SDLK_UP: choose_up_down(-1); return true;
    case SDLK_RIGHT:
        if (!adjust_chosen(+1)) choose_step(+1);
        return true;
    case SDLK_DOWN: choose_up_down(+1); return true;
    case SDLK_TAB: choose_step(+1); return true;
    default: return false;
    }
}

void Widgets::choose_up_down(int step) {
    if (column_moves)
        choose_in_column(step);
    else
        choose_step(step);
}

void Widgets::choose_in_column(int step) {
    Widget* from = get_chosen();
    if (!from)
        for (Widget* w : widgets)
            if (w->hovered && w->is_choosable()) from = w;
    if (!from || step == 0) {
        choose_step(step);
        return;
    }
    const auto middle_x = [](const Widget* w) { return (w->upper_left.x + w->lower_right.x) / 2; };
    const float x = middle_x(from), y = from->upper_left.y;
    // The remembered column holds only while the walk goes on from where it last landed and the
    // column still crosses that widget; otherwise it starts anew at the widget's middle.
    if (from != column_walk_at || column_walk_x < from->upper_left.x || column_walk_x > from->lower_right.x)
        column_walk_x = x;
    // The nearest row that way, and in it the nearest to the column; past
    // the last row, round to the first.
    Widget* best = nullptr;
    // Candidates are ranked by row, then by distance from the current middle, then from the
    // remembered column. Say a walk leaves a cell centred at 505 for a button spanning 200 to 600:
    // the next cells, centred at 295 and 505, are both 105 from its middle of 400, and the
    // remembered 505 picks the second.
    float best_rows = 0, best_across = 0, best_lean = 0;
    // The second pass runs only when no row lies that way. Going down from the last row at 490,
    // tops at 250 and 410 give -240 and -80, and the least of them, 250, is the first row.
    for (const bool wrapped : {false, true}) {
        for (Widget* w : widgets) {
            if (w == from || !w->is_choosable()) continue;
            // Rows that way are positive; wrapped round, the least is the far end.
            const float rows = (w->upper_left.y - y) * float(step);
            if (!wrapped && rows <= 0) continue;
            const float across = std::abs(middle_x(w) - x), lean = std::abs(middle_x(w) - column_walk_x);
            if (!best || rows < best_rows ||
                (rows == best_rows && (across < best_across || (across == best_across && lean < best_lean)))) {
                best = w;
                best_rows = rows;
                best_across = across;
                best_lean = lean;
            }
        }
        if (best) break;
    }
    // Reached when the starting widget is the sole choosable one; it keeps its state and no sound
    // plays.
    if (!best) return;
    for (Widget* w : widgets) w->chosen = w->hovered = false;
    best->chosen = true;
    // Only the landing place changes here; column_walk_x is kept, so the next move can still lean
    // toward the column the walk began in.
    column_walk_at = best;
    play_menu_sound(Menu_Sound::move);
}

}  // namespace Varno
