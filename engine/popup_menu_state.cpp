/*
 * Two screens shown over a running state: the pause menu and the video settings it opens. A screen
 * notes the state on top while it is being constructed, so it must be built before it is pushed;
 * drawing then goes state beneath, dark veil, own widgets. Buttons carry a number and a reference
 * to their screen, and accepting one calls back into that screen or the Game. Changes to the
 * window all pass through one apply step, which sets the mode, stores it if that worked and
 * rewrites the labels.
 */
#include "engine/popup_menu_state.h"

#include "engine/game.h"
#include "engine/renderables.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "engine/window.h"

namespace Varno {
namespace {

constexpr const char* menu_font = "system_36_800x600";
// Positions are in the 800 by 600 layout both screens hand to Widget_Gamestate; 250 to 550 is
// centred on 400.
constexpr float menu_left = 250, menu_right = 550;
// A pitch of 65 with a height of 50 leaves a gap of 15 between rows.
constexpr float menu_button_height = 50, menu_button_pitch = 65;
constexpr float menu_first_button = 170;
const Color dim_color(0.6f, 0, 0, 0);
// Raw joystick button numbers, compared directly with SDL's event.button.
constexpr Uint8 pad_start_button = 7;
constexpr Uint8 pad_back_button = 1;

Widget_Renderer_Tricolor menu_look() {
    return Widget_Renderer_Tricolor(Color(0.5f, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1),
                                    Color(1, 1, 1, 1), Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1));
}

// Row 2 starts at 170 + 2 * 65 = 300, and button_lr puts its lower edge at 350.
Point2f button_ul(int row) { return Point2f(menu_left, menu_first_button + menu_button_pitch * float(row)); }
Point2f button_lr(int row) {
    return Point2f(menu_right, menu_first_button + menu_button_pitch * float(row) + menu_button_height);
}

// Darkens the whole window over whatever was drawn.
void dim_window() {
    // The corners below are in window pixels, so the view is set anew instead of relying on what
    // the state beneath left behind.
    Video& video = get_Video();
    video.set_2d();
    video.unapply_texture();
    const Point2f size(float(Window::g_screen_size.x), float(Window::g_screen_size.y));
    // The corners run round the edge in order; swapping two neighbours would make the sides cross.
    Quadrilateral<Vertex2f_Color>(Vertex2f_Color(Point2f(0, 0), dim_color),
                                  Vertex2f_Color(Point2f(0, size.y), dim_color), Vertex2f_Color(size, dim_color),
                                  Vertex2f_Color(Point2f(size.x, 0), dim_color))
        .render();
}

// The weak pointer does not keep the state beneath alive: once it is gone, nothing is drawn and
// the window is not darkened. Locking it holds the state for the length of its render call. The
// comparison with self stops a screen from rendering itself without end.
void render_under(const std::weak_ptr<Gamestate_Base>& under, const Gamestate_Base* self) {
    const Gamestate below = under.lock();
    if (!below || below.get() == self) return;
    below->render();
    Video& video = get_Video();
    // Colour and texture may be left over from the state beneath and would otherwise tint what
    // follows.
    video.set_color(Color());
    video.unapply_texture();
    dim_window();
}

// Loads the stored settings first and changes two fields, so that volumes, key bindings and the
// rest are written back as they were.
void remember_video() {
    Settings s = load_settings();
    s.window_size = Window::g_screen_size;
    s.fullscreen = get_Window().is_fullscreen();
    save_settings(s);
}

enum Menu_Item { resume_item, title_item };
// Negative, because the same number is otherwise an index into offered_sizes(), which starts at 0.
enum Video_Item { fullscreen_item = -1, undo_item = -2, back_item = -3 };

}  // namespace

Popup_Menu_State::Configure_Video_Button::Configure_Video_Button(const Point2f& upper_left,
                                                                 const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, "Video settings") {}

// The new screen is constructed while the pause menu is still on top, so the menu becomes its
// state beneath. Rendering therefore nests: game, veil, menu, second veil, video settings.
void Popup_Menu_State::Configure_Video_Button::on_accept() {
    get_Game().push_state(std::make_shared<Video_Settings_State>());
}

Popup_Menu_State::Sound_Check_Box::Sound_Check_Box(const Point2f& upper_left, const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, "") {}

void Popup_Menu_State::Sound_Check_Box::on_accept() {
    set_sound_enabled(!is_sound_enabled());
    Settings s = load_settings();
    s.sound_on = is_sound_enabled();
    save_settings(s);
}

// Draws outside the button's own rectangle too: the label stands to the right of the box, which is
// why the button text is empty.
void Popup_Menu_State::Sound_Check_Box::render_content() {
    const Point2f ul = get_upper_left(), lr = get_lower_right();
    const Color mark = get_Renderer() ? get_Renderer()->text_color(get_look()) : Color();
    // The tick: an inner square while sound is on.
    if (is_sound_enabled()) {
        // A quarter of the width on all sides: a box from 250 to 300 gets an inset of 12.5 and a
        // square from 262.5 to 287.5.
        const float inset = (lr.x - ul.x) / 4;
        const Point2f a(ul.x + inset, ul.y + inset), b(lr.x - inset, lr.y - inset);
        get_Video().unapply_texture();
        Quadrilateral<Vertex2f_Color>(Vertex2f_Color(a, mark), Vertex2f_Color(Point2f(a.x, b.y), mark),
                                      Vertex2f_Color(b, mark), Vertex2f_Color(Point2f(b.x, a.y), mark))
            .render();
    }
    const Font& font = get_Fonts()[get_font_name()];
    // Centres the line on the box: between 365 and 415, a text height of 40 puts its top at (780 -
    // 40) / 2 = 370.
    font.render_text("Sound", Point2f(lr.x + 10, (ul.y + lr.y - font.get_text_height()) / 2), Color(), 0);
}

Popup_Menu_State::Quit_Button::Quit_Button(const Point2f& upper_left, const Point2f& lower_right)
    : Text_Button(upper_left, lower_right, menu_font, "Quit") {}

void Popup_Menu_State::Quit_Button::on_accept() { get_Game().quit(); }

Popup_Menu_State::Menu_Button::Menu_Button(const Point2f& ul, const Point2f& lr, const String& text,
                                           Popup_Menu_State& menu_, int which_)
    : Text_Button(ul, lr, menu_font, text), menu(menu_), which(which_) {}

// Any number other than resume_item leads to the title screen, so a further item needs its own
// branch here.
void Popup_Menu_State::Menu_Button::on_accept() {
    if (which == resume_item)
        menu.resume();
    else
        menu.back_to_title();
}

// The state beneath is read from the top of the stack here, before this menu is on it. The sound
// box takes row 3 but ends at 250 + 50 = 300, a square that leaves room for its label.
Popup_Menu_State::Popup_Menu_State()
    : Widget_Gamestate({{0, 0}, {800, 600}}, true),
      under(get_Game().top()),
      heading(Point2f(0, 60), Point2f(800, 150), menu_font, "Paused", Color(), false, 1, 4),
      resume_button(button_ul(0), button_lr(0), "Resume", *this, resume_item),
      title_button(button_ul(1), button_lr(1), "Title screen", *this, title_item),
      video_button(button_ul(2), button_lr(2)),
      sound_box(button_ul(3), Point2f(menu_left + menu_button_height, button_lr(3).y)),
      quit_button(button_ul(4), button_lr(4)),
      button_look(menu_look()) {
    heading.set_vertical_justification(1);
    // The buttons have different classes, and a braced list needs one type, hence the casts to
    // their shared base. They all borrow the one button_look, which must live as long as they use
    // it.
    for (Text_Button* b : {static_cast<Text_Button*>(&resume_button), static_cast<Text_Button*>(&title_button),
                           static_cast<Text_Button*>(&video_button), static_cast<Text_Button*>(&sound_box),
                           static_cast<Text_Button*>(&quit_button)})
        b->lend_Renderer(&button_look);
    m_widgets.lend_Widget(heading);
    m_widgets.lend_Widget(resume_button);
    m_widgets.lend_Widget(title_button);
    m_widgets.lend_Widget(video_button);
    m_widgets.lend_Widget(sound_box);
    m_widgets.lend_Widget(quit_button);
    // Without a mouse the first choice is ready for Enter or pad A.
    resume_button.set_chosen(true);
}

void Popup_Menu_State::render() {
    render_under(under, this);
    Widget_Gamestate::render();
}

// Play may have hidden the pointer, and the menu needs it for clicking.
void Popup_Menu_State::on_push() {
    Widget_Gamestate::on_push();
    get_Window().mouse_hide(false);
}

// Both press and release of Escape stop here, so the base class sees neither; the press alone
// resumes.
void Popup_Menu_State::on_key(const SDL_KeyboardEvent& event) {
    if (event.keysym.sym == SDLK_ESCAPE) {
        if (event.type == SDL_KEYDOWN) resume();
        return;
    }
    Widget_Gamestate::on_key(event);
}

void Popup_Menu_State::on_joy_button(const SDL_JoyButtonEvent& event) {
    if (event.type == SDL_JOYBUTTONDOWN && (event.button == pad_start_button || event.button == pad_back_button)) {
        resume();
        return;
    }
    Widget_Gamestate::on_joy_button(event);
}

// Pops only while this menu is on top. Without the test, a call arriving when another state covers
// it would remove that state instead.
void Popup_Menu_State::resume() {
    Game& game = get_Game();
    if (game.top().get() == this) game.pop_state();
}

// With title, game and menu on the stack, the first pop leaves two states and the second leaves
// the title. The second is skipped when the game is the last state, so the stack is not emptied.
void Popup_Menu_State::back_to_title() {
    Game& game = get_Game();
    if (game.top().get() != this) return;
    game.pop_state();
    // The state under the menu is the game; the title below it stays.
    const Gamestate below = under.lock();
    if (below && game.top() == below && game.stack_size() > 1) game.pop_state();
}

// Size and fullscreen state are noted before any choice is made, so Undo returns to how the window
// was on opening this screen, not to the previous choice.
Video_Settings_State::Video_Settings_State()
    : Widget_Gamestate({{0, 0}, {800, 600}}, true),
      under(get_Game().top()),
      original_size(Window::g_screen_size),
      original_fullscreen(get_Window().is_fullscreen()),
      heading(Point2f(0, 20), Point2f(800, 90), menu_font, "Video settings", Color(), false, 1, 4),
      fullscreen_button(Point2f(menu_left, 100), Point2f(menu_right, 145), "", *this, fullscreen_item),
      undo_button(Point2f(menu_left, 470), Point2f(390, 515), "Undo", *this, undo_item),
      back_button(Point2f(410, 470), Point2f(menu_right, 515), "Back", *this, back_item),
      button_look(menu_look()) {
    heading.set_vertical_justification(1);
    m_widgets.lend_Widget(heading);
    m_widgets.lend_Widget(fullscreen_button);
    fullscreen_button.lend_Renderer(&button_look);
    const std::vector<Point2i>& sizes = offered_sizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Five sizes give tops from 160 to 400, the last ending at 450, just above the Undo and
        // Back row at 470. A sixth would end at 510 and overlap that row.
        const float top = 160 + 60 * float(i);
        // Held by pointer so that a button keeps its address when the vector grows; the widget
        // list refers to the button itself.
        size_buttons.push_back(std::make_unique<Choice_Button>(Point2f(menu_left, top),
                                                               Point2f(menu_right, top + 50), "", *this, int(i)));
        size_buttons.back()->lend_Renderer(&button_look);
        m_widgets.lend_Widget(*size_buttons.back());
    }
    undo_button.lend_Renderer(&button_look);
    back_button.lend_Renderer(&button_look);
    m_widgets.lend_Widget(undo_button);
    m_widgets.lend_Widget(back_button);
    back_button.set_chosen(true);
    // Must come after the loop: it expects one button for each offered size.
    refresh_labels();
}

// The position in this list links a button, its label and the size it applies, so all three read
// it from here.
const std::vector<Point2i>& Video_Settings_State::offered_sizes() {
    static const std::vector<Point2i> sizes = {{800, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}};
    return sizes;
}

void Video_Settings_State::refresh_labels() {
    fullscreen_button.set_text(get_Window().is_fullscreen() ? "Fullscreen" : "Windowed");
    const std::vector<Point2i>& sizes = offered_sizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // A window resized to something not on the list matches no entry, and then no label is
        // marked.
        const bool current = sizes[i] == Window::g_screen_size;
        const String label = std::to_string(sizes[i].x) + " x " + std::to_string(sizes[i].y);
        size_buttons[i]->set_text(current ? "> " + label + " <" : label);
    }
}

// Labels are rewritten on failure as well, so they show the window as it is and not as it was
// asked for. Settings are stored on success alone.
bool Video_Settings_State::apply(int width, int height, bool fullscreen) {
    const bool ok = get_Window().set_video_mode(width, height, fullscreen);
    if (ok) remember_video();
    refresh_labels();
    return ok;
}

// Goes through apply, so the restored mode is also the one stored.
void Video_Settings_State::undo() { apply(original_size.x, original_size.y, original_fullscreen); }

void Video_Settings_State::close() {
    Game& game = get_Game();
    if (game.top().get() == this) game.pop_state();
}

void Video_Settings_State::render() {
    render_under(under, this);
    Widget_Gamestate::render();
}

void Video_Settings_State::on_key(const SDL_KeyboardEvent& event) {
    if (event.keysym.sym == SDLK_ESCAPE) {
        if (event.type == SDL_KEYDOWN) close();
        return;
    }
    Widget_Gamestate::on_key(event);
}

// Unlike in the pause menu, the start button does not close this screen; it goes on to the base
// class.
void Video_Settings_State::on_joy_button(const SDL_JoyButtonEvent& event) {
    if (event.type == SDL_JOYBUTTONDOWN && event.button == pad_back_button) {
        close();
        return;
    }
    Widget_Gamestate::on_joy_button(event);
}

Video_Settings_State::Choice_Button::Choice_Button(const Point2f& ul, const Point2f& lr, const String& text,
                                                   Video_Settings_State& screen_, int which_)
    : Text_Button(ul, lr, menu_font, text), screen(screen_), which(which_) {}

void Video_Settings_State::Choice_Button::on_accept() {
    const Point2i size = Window::g_screen_size;
    switch (which) {
    // Keeps the size and flips the mode, while picking a size below keeps the mode.
    case fullscreen_item: screen.apply(size.x, size.y, !get_Window().is_fullscreen()); break;
    case undo_item: screen.undo(); break;
    case back_item: screen.close(); break;
    default: {
        const Point2i chosen = offered_sizes()[std::size_t(which)];
        screen.apply(chosen.x, chosen.y, get_Window().is_fullscreen());
    }
    }
}

}  // namespace Varno
