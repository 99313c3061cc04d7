// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets: pointer, keyboard and pad choice, text editing and wrapping, and
// the mapping of window pixels into a letterboxed virtual window.
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/sdl_input.h"
#include "engine/ui/text_box.h"
#include "engine/ui/text_button.h"
#include "engine/ui/widget_gamestate.h"
#include "engine/platform/window.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

// Counts calls to on_accept, so a test can tell a real click from a mere change of look. The box
// runs from x 100 to 300 and from `top` to top + 50.
class Counting_Button : public Text_Button {
public:
    Counting_Button(float top) : Text_Button(Point2f(100, top), Point2f(300, top + 50), "system_36_800x600", "B") {}
    void on_accept() override { ++accepted; }
    int accepted = 0;
};

// Holds three buttons with tops at 100, 200 and 300, which leaves gaps of 50 between them: y 120
// is inside a only and y 220 inside b only. The order of lending, a then b then c, is the order in
// which the arrow keys and the stick walk through them.
class Menu : public Widget_Gamestate {
public:
    Menu() : Widget_Gamestate({{0, 0}, {800, 600}}, true), a(100), b(200), c(300) {
        m_widgets.lend_Widget(a);
        m_widgets.lend_Widget(b);
        m_widgets.lend_Widget(c);
    }
    // The set refers to these members and does not own them. They are destroyed before the base
    // part of the menu, so each button goes while the set it was lent to still exists.
    Counting_Button a, b, c;
};

class Widgets_Test : public ::testing::Test {
protected:
    // The headless window has the size of the menu's virtual window, so event pixels and widget
    // coordinates are the same unless a test enables another size. Setting it here for each test
    // also undoes the wider window of the letterbox test.
    void SetUp() override {
        Headless::enable({800, 600});
        Headless::reset();
    }
    void TearDown() override { Headless::reset(); }
};

}  // namespace

TEST_F(Widgets_Test, PointerHoversPressesAndClicksOnlyInside) {
    Menu menu;
    menu.deliver_event(mouse_motion_event(150, 220));
    EXPECT_TRUE(menu.b.is_hovered());
    EXPECT_FALSE(menu.a.is_hovered());
    EXPECT_EQ(menu.b.get_look(), Widget_Look::hovered);

    // The press alone changes the look; the count is read after the release at the same point.
    menu.deliver_event(mouse_button_event(150, 220, true));
    EXPECT_EQ(menu.b.get_look(), Widget_Look::pressed);
    menu.deliver_event(mouse_button_event(150, 220, false));
    EXPECT_EQ(menu.b.accepted, 1);

    // Pressed inside, released outside: no click; and the reverse neither.
    menu.deliver_event(mouse_button_event(150, 220, true));
    // Y 400 is below the last button, which ends at 350, and y 20 is above the first, so each of
    // these two gestures has just one end inside b.
    menu.deliver_event(mouse_button_event(150, 400, false));
    menu.deliver_event(mouse_button_event(150, 20, true));
    menu.deliver_event(mouse_button_event(150, 220, false));
    EXPECT_EQ(menu.b.accepted, 1);
    // The release at y 400 never reached b's area, yet b must not stay pressed because of it.
    EXPECT_FALSE(menu.b.is_pressed());
}

TEST_F(Widgets_Test, MouseMapsThroughTheLetterbox) {
    // 1600 x 600 shows the 800 x 600 window scaled 1, centred: 400 pixels of
    // border on the left.
    Headless::enable({1600, 600});
    Menu menu;
    // With scale 1 the mapping is only the subtraction of the border: 400 - 400 = 0 and 1200 - 400
    // = 800, the two sides of the virtual window.
    EXPECT_FLOAT_EQ(menu.to_virtual(Point2i(400, 0)).x, 0);
    EXPECT_FLOAT_EQ(menu.to_virtual(Point2i(1200, 300)).x, 800);
    menu.deliver_event(mouse_motion_event(400 + 150, 120));
    EXPECT_TRUE(menu.a.is_hovered());
    // Window pixel 150 lies in the border and maps to 150 - 400 = -250, so the same number that
    // hits a button in the plain window must now clear the hover.
    menu.deliver_event(mouse_motion_event(150, 120));
    EXPECT_FALSE(menu.a.is_hovered());
}

TEST_F(Widgets_Test, KeyboardAndPadChooseAndAccept) {
    Menu menu;
    // Nothing is chosen or hovered yet, so the first press of Down picks the first widget instead
    // of stepping past it.
    menu.deliver_event(key_event(SDLK_DOWN));
    EXPECT_TRUE(menu.a.is_chosen());
    menu.deliver_event(key_event(SDLK_DOWN));
    menu.deliver_event(key_event(SDLK_RETURN));
    EXPECT_EQ(menu.b.accepted, 1);
    menu.deliver_event(key_event(SDLK_UP));
    menu.deliver_event(key_event(SDLK_UP));  // wraps to the last
    menu.deliver_event(key_event(SDLK_SPACE));
    EXPECT_EQ(menu.c.accepted, 1);

    // The stick moves once per push past the threshold; button 0 accepts.
    SDL_Event axis{};
    axis.type = SDL_JOYAXISMOTION;
    // SDL_Event is a union whose members all begin with the type, so this writes the same value to
    // the same place.
    axis.jaxis.type = axis.type;
    axis.jaxis.axis = 1;
    axis.jaxis.value = 30000;
    menu.deliver_event(axis);  // c -> a
    menu.deliver_event(axis);  // still held: no move
    // Letting the stick return to the centre arms it again; without this the third push would
    // count as still held.
    axis.jaxis.value = 0;
    menu.deliver_event(axis);
    axis.jaxis.value = 30000;
    menu.deliver_event(axis);  // a -> b
    SDL_Event button{};
    button.type = SDL_JOYBUTTONDOWN;
    button.jbutton.type = button.type;
    button.jbutton.button = 0;
    menu.deliver_event(button);
    // The first accept came from Return and the second from the pad button. The count of 0 for a
    // shows that being passed over does not accept it.
    EXPECT_EQ(menu.b.accepted, 2);
    EXPECT_EQ(menu.a.accepted, 0);
}

// Pushed sideways the stick does what the d-pad's sides do: a button that
// takes a step (a volume) is stepped, another moves the choice along; a held
// stick steps once.
TEST_F(Widgets_Test, TheStickSidewaysStepsAsTheDpadDoes) {
    class Stepping_Button : public Counting_Button {
    public:
        using Counting_Button::Counting_Button;
        bool adjust(int step) override {
            steps += step;
            return true;
        }
        int steps = 0;
    };
    class Row : public Widget_Gamestate {
    public:
        Row() : Widget_Gamestate({{0, 0}, {800, 600}}, true), plain(100), volume(200) {
            m_widgets.lend_Widget(plain);
            m_widgets.lend_Widget(volume);
        }
        Counting_Button plain;
        Stepping_Button volume;
    } row;
    const auto stick = [&](Sint16 value) {
        SDL_Event e{};
        e.type = e.jaxis.type = SDL_JOYAXISMOTION;
        e.jaxis.axis = 0;
        e.jaxis.value = value;
        row.deliver_event(e);
    };
    row.deliver_event(key_event(SDLK_DOWN));
    ASSERT_TRUE(row.plain.is_chosen());
    stick(30000);  // plain -> volume
    EXPECT_TRUE(row.volume.is_chosen());
    stick(31000);  // still held: nothing
    stick(0);
    stick(-30000);  // the volume steps down, and keeps the choice
    stick(0);
    stick(30000);
    stick(30000);
    EXPECT_EQ(row.volume.steps, 0);
    EXPECT_TRUE(row.volume.is_chosen());
    stick(-30000);
    EXPECT_EQ(row.volume.steps, -1);
}

TEST_F(Widgets_Test, HoveredButtonIsWhereTheArrowsStart) {
    Menu menu;
    menu.deliver_event(mouse_motion_event(150, 220));
    // Down goes from the hovered b to c. If the hover were ignored, the choice would start at a,
    // as it does in the keyboard test.
    menu.deliver_event(key_event(SDLK_DOWN));
    EXPECT_TRUE(menu.c.is_chosen());
    // Moving the pointer hands the choice back to it.
    menu.deliver_event(mouse_motion_event(150, 120));
    EXPECT_FALSE(menu.c.is_chosen());
    EXPECT_EQ(menu.c.get_look(), Widget_Look::normal);
}

TEST_F(Widgets_Test, UnlentAndDestroyedWidgetsLeaveTheSet) {
    Widgets set;
    Counting_Button kept(100);
    {
        // Dies at the end of this block while still lent. The set must be empty afterwards, or it
        // would keep a reference to a dead widget.
        Counting_Button gone(200);
        set.lend_Widget(kept);
        set.lend_Widget(gone);
        set.unlend_Widget(kept);
        EXPECT_FALSE(set.has_Widget(kept));
    }
    EXPECT_TRUE(set.get_widgets().empty());
    set.lend_Widget(kept);
    // Lending the same widget twice must keep one entry, not two.
    set.lend_Widget(kept);
    EXPECT_EQ(set.get_widgets().size(), 1u);
}

TEST_F(Widgets_Test, EditableBoxTakesTypedText) {
    Widget_Gamestate prompt;
    Text_Box entry(Point2f(0, 0), Point2f(800, 100), "multitude", "ab", Color(), true, 0, 5);
    Text_Box notice(Point2f(0, 100), Point2f(800, 200), "multitude", "fixed", Color(), false, 0, 5);
    prompt.get_widgets().lend_Widget(notice);
    prompt.get_widgets().lend_Widget(entry);

    struct Step {
        SDL_Event event;
        const char* text_after;
    };
    const Step steps[] = {
        {text_event("C"), "abC"},
        {key_event(SDLK_c, false), "abC"},  // keys type nothing: text comes as text
        {key_event(SDLK_BACKSPACE), "ab"},
        {text_event("\xc3\xa9"), "ab\xc3\xa9"},  // é, two bytes
        {key_event(SDLK_BACKSPACE), "ab"},       // removes the whole character
        {text_event(" "), "ab "},
        {key_event(SDLK_x), "ab "},
        {text_event("\xe2\x82\xac\xf0\x9f\x9a\x80"),
         "ab \xe2\x82\xac\xf0\x9f\x9a\x80"},  // composed: several characters at once
        {key_event(SDLK_BACKSPACE), "ab \xe2\x82\xac"},
        {key_event(SDLK_BACKSPACE), "ab "},
        {text_event("x\x01\xc3"), "ab x"},  // control characters and a cut-off byte are dropped
        {key_event(SDLK_RETURN), "ab x"},
        {key_event(SDLK_F5), "ab x"},
    };
    for (const Step& s : steps) {
        prompt.deliver_event(s.event);
        EXPECT_EQ(entry.get_text(), s.text_after);
    }
    EXPECT_EQ(notice.get_text(), "fixed");
    for (int i = 0; i < 10; ++i) prompt.deliver_event(key_event(SDLK_BACKSPACE));
    EXPECT_EQ(entry.get_text(), "");
}

TEST_F(Widgets_Test, CursorBlinksInEditableBoxOnly) {
    Text_Box entry(Point2f(0, 0), Point2f(800, 100), "multitude", "", Color(), true, 0, 5);
    Text_Box fixed(Point2f(0, 0), Point2f(800, 100), "multitude", "", Color(), false, 0, 5);
    // Eight readings 0.2 seconds apart cover 1.4 seconds, and both states must turn up among them.
    // Neither the period nor the starting state is fixed by this test.
    bool seen_on = false, seen_off = false;
    for (int i = 0; i < 8; ++i) {
        (entry.cursor_visible() ? seen_on : seen_off) = true;
        EXPECT_FALSE(fixed.cursor_visible());
        Headless::advance_clock(0.2f);
    }
    EXPECT_TRUE(seen_on);
    EXPECT_TRUE(seen_off);
}

TEST(Wrap_Text, BreaksAtSpacesKeepsNewlinesCutsLongWords) {
    // wrap_text takes the measuring function as an argument, so the cases need no font and the
    // limits can be read as numbers of bytes.
    const auto width = [](const String& s) { return float(s.size()); };  // one unit a byte
    struct Case {
        const char* text;
        float max;
        std::vector<String> lines;
    };
    // A line may be exactly as wide as the limit: "one two" is 7 wide at a limit of 7. The space
    // at a break is dropped, while spaces inside a line stay. Empty text still gives one empty
    // line, and a limit of 0 turns wrapping off.
    const Case cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"\nPelmora", 20, {"", "Pelmora"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a  b", 10, {"a  b"}},
        {"", 5, {""}},
        {"any width", 0, {"any width"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, c.max, width), c.lines) << c.text;
}

TEST_F(Widgets_Test, TextBoxDrawsWrappedInItsColourOverItsBackground) {
    // The run of 40 letters has no space to break at, so it tests the cutting of long words
    // against the right side at x 224.
    Text_Box box(Point2f(16, 16), Point2f(224, 80), "multitude", "Can you dig it? " + String(40, 'x'),
                 Color(1, 0, 1, 0), false, 0, 5);
    box.give_BG_Renderer(new Widget_Renderer_Color(Color(1, 0.2f, 0.2f, 0.2f)));
    get_Video().set_2d();
    box.render();
    const auto& draws = Headless::draws();
    ASSERT_FALSE(draws.empty());
    // The background has to be the first draw, or it would cover the text.
    EXPECT_EQ(draws.front().color, Color(1, 0.2f, 0.2f, 0.2f));
    EXPECT_NE(box.layout_text().find('\n'), String::npos);
    bool text_seen = false;
    for (const Draw_Record& d : draws)
        if (!d.text.empty()) {
            text_seen = true;
            EXPECT_EQ(d.color, Color(1, 0, 1, 0));
            // Half a pixel of slack beyond the box's right side at 224.
            EXPECT_LE(d.corners[2].x, 224.5f);
        }
    // Without this check the loop would pass even if no text had been drawn.
    EXPECT_TRUE(text_seen);
}

TEST(Widget_Renderer_Tricolor_Test, PairsAreFillAndBorderPerLook) {
    const Color c[6] = {Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1), Color(0.15f, 1, 1, 1),
                        Color(1, 1, 1, 1), Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)};
    // The six colours are three pairs of fill and border, in the order normal, hovered, pressed;
    // so the fills are entries 0, 2 and 4.
    const Widget_Renderer_Tricolor r(c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_EQ(r.fill(Widget_Look::normal), c[0]);
    EXPECT_EQ(r.border(Widget_Look::normal), c[1]);
    EXPECT_EQ(r.fill(Widget_Look::hovered), c[2]);
    EXPECT_EQ(r.fill(Widget_Look::pressed), c[4]);
    // The normal fill is all zeros, but the text must not take over its zero alpha.
    EXPECT_EQ(r.text_color(Widget_Look::normal).a, 1);  // readable at rest
}

// A pointer standing still on the desktop while the window changes under it
// moves no choice; once it moves, or long after the change, motion counts.
TEST(Pointer_Watch, MotionCountsOnlyWhenThePointerMovesAfterAWindowChange) {
    Varno::Pointer_Watch watch;
    const Varno::Point2i here(300, 200), there(310, 200);
    EXPECT_TRUE(watch.passes_motion(false, here));
    EXPECT_TRUE(watch.passes_motion(false, here));  // no window change: as ever
    EXPECT_FALSE(watch.passes_motion(true, here));  // into fullscreen, pointer still
    EXPECT_FALSE(watch.passes_motion(false, here));
    EXPECT_TRUE(watch.passes_motion(false, there));  // the player moved it
    EXPECT_FALSE(watch.passes_motion(true, there));
    for (int i = 0; i < Varno::Pointer_Watch::settle_batches; ++i) watch.passes_motion(false, there);
    EXPECT_TRUE(watch.passes_motion(false, there));
}
