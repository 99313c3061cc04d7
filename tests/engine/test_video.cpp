// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/video/renderables.h"
#include "engine/core/resources.h"
#include "engine/core/self_test.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"

using namespace Varno;

namespace {

// Each test gets a fresh headless window of 800 x 600, so pixel positions can be written as plain
// numbers, and an empty list of draws, so the counts start from 0.
class Video_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable(Point2i(800, 600));
        Headless::reset();
    }
    // The state is shared by the process: what a test drew, pushed or set must not reach the next
    // one, nor should this window size.
    void TearDown() override {
        Headless::reset();
        Headless::enable();
    }
    // Corners are recorded in the order upper left, lower left, lower right, upper right, with y
    // growing downwards. From (20, 40) and (60, 80) the other two must be (20, 80) and (60, 40).
    static void expect_corners(const Draw_Record& r, Point2f ul, Point2f lr) {
        EXPECT_EQ(r.corners[0], ul);
        EXPECT_EQ(r.corners[1], Point2f(ul.x, lr.y));
        EXPECT_EQ(r.corners[2], lr);
        EXPECT_EQ(r.corners[3], Point2f(lr.x, ul.y));
    }
};

TEST(View_2D, MapsCameraOntoViewport) {
    // Without keep-aspect each axis has its own scale: in the inset case 20 units cover 200
    // pixels, so x = 30 lands at 100 + (30 - 10) * 10 = 300. With it the smaller scale serves
    // both: 800 x 600 in 1280 x 720 allows 1.6 and 1.2, so the picture is 960 wide with (1280 -
    // 960) / 2 = 160 pixels left on each side.
    const struct {
        Rect2f camera, viewport;
        bool keep_aspect;
        Point2f point, pixel;
    } cases[] = {
        // Stretched over the whole window.
        {{{0, 0}, {400, 300}}, {{0, 0}, {800, 600}}, false, {100, 150}, {200, 300}},
        // Offset camera into an inset viewport.
        {{{10, 20}, {30, 40}}, {{100, 50}, {300, 250}}, false, {30, 40}, {300, 250}},
        // Keep-aspect: a 4:3 camera in a 16:9 viewport sits centred, pillarboxed.
        {{{0, 0}, {800, 600}}, {{0, 0}, {1280, 720}}, true, {0, 0}, {160, 0}},
        {{{0, 0}, {800, 600}}, {{0, 0}, {1280, 720}}, true, {800, 600}, {1120, 720}},
        // And a wide camera in a tall viewport is letterboxed.
        {{{0, 0}, {200, 100}}, {{0, 0}, {400, 400}}, true, {0, 0}, {0, 100}},
    };
    for (const auto& c : cases) {
        const View_2D v = View_2D::make(c.camera, c.viewport, c.keep_aspect);
        EXPECT_EQ(v.to_pixels(c.point), c.pixel);
        // Going back from the pixel must give the point again, compared with a little tolerance
        // because the division may round.
        const Point2f back = v.from_pixels(c.pixel);
        EXPECT_FLOAT_EQ(back.x, c.point.x);
        EXPECT_FLOAT_EQ(back.y, c.point.y);
    }
}

TEST(View_2D, DegenerateRectanglesStayFinite) {
    // Both rectangles have no size, so a plain scale would divide by zero. Every point asked for
    // falls on the corner instead: (0, 0) in pixels, (5, 5) in the camera.
    const View_2D v = View_2D::make({{5, 5}, {5, 5}}, {{0, 0}, {0, 0}}, true);
    EXPECT_EQ(v.to_pixels({9, 9}), Point2f(0, 0));
    EXPECT_EQ(v.from_pixels({9, 9}), Point2f(5, 5));
}

TEST_F(Video_Test, RenderImageRecordsPixelsTextureCoordinatesAndColour) {
    // 400 x 300 units over 800 x 600 pixels makes a unit two pixels, so the image from (10, 20) to
    // (30, 40) is recorded from (20, 40) to (60, 80).
    get_Video().set_2d({{0, 0}, {400, 300}}, false);
    get_Video().set_color(Color(0.5f, 1, 1, 1));
    render_image("box", {10, 20}, {30, 40}, true, Color(1, 1, 0.5f, 0));
    ASSERT_EQ(Headless::draws().size(), 1u);
    const Draw_Record& r = Headless::draws()[0];
    EXPECT_EQ(r.texture, "box");
    expect_corners(r, {20, 40}, {60, 80});
    // Mirrored: u runs 1 to 0 left to right.
    EXPECT_EQ(r.texture_coordinates[0], Point2f(1, 0));
    EXPECT_EQ(r.texture_coordinates[2], Point2f(0, 1));
    // The current colour and the image's own are multiplied channel by channel: (0.5, 1, 1, 1) by
    // (1, 1, 0.5, 0).
    EXPECT_EQ(r.color, Color(0.5f, 1, 0.5f, 0));
    EXPECT_EQ(r.camera, (Rect2f{{0, 0}, {400, 300}}));
    EXPECT_EQ(r.viewport, (Rect2f{{0, 0}, {800, 600}}));
}

TEST_F(Video_Test, TransformStackScalesUntilPopped) {
    get_Video().set_2d();
    get_Video().push_world_stack();
    get_Video().set_world_scale(Vector3f(16, 16, 1));
    // Set after the scale, the move is itself scaled: x = 0 becomes (0 + 1) * 16 = 16 and x = 1
    // becomes 32. The other order would give 1 and 17.
    get_Video().set_world_translate(Vector3f(1, 0, 0));
    Quadrilateral<Vertex2f_Color> quad({{0, 0}, Color()}, {{0, 1}, Color()}, {{1, 1}, Color()}, {{1, 0}, Color()});
    quad.render();
    get_Video().pop_world_stack();
    get_Video().pop_world_stack();  // one too many is ignored
    quad.render();
    ASSERT_EQ(Headless::draws().size(), 2u);
    expect_corners(Headless::draws()[0], {16, 0}, {32, 16});
    // With the stack popped the quad is back at its own coordinates, one unit to a pixel.
    expect_corners(Headless::draws()[1], {0, 0}, {1, 1});
    EXPECT_EQ(Headless::draws()[0].texture, "");
}

TEST_F(Video_Test, QuadWithoutMaterialUsesAppliedTexture) {
    get_Video().set_2d();
    const Texture_ID id = get_Textures()["player"].get_id();
    EXPECT_NE(id, 0u);
    Quadrilateral<Vertex2f_Texture> quad({{0, 0}, {0, 0}}, {{0, 1}, {0, 1}}, {{1, 1}, {1, 1}}, {{1, 0}, {1, 0}});
    // The applied texture stays in force for quads that have no material, until it is unapplied;
    // the second render then records none.
    get_Video().apply_texture(id);
    get_Video().render(quad);
    get_Video().unapply_texture();
    get_Video().render(quad);
    ASSERT_EQ(Headless::draws().size(), 2u);
    EXPECT_EQ(Headless::draws()[0].texture, "player");
    EXPECT_EQ(Headless::draws()[1].texture, "");
}

TEST_F(Video_Test, VertexBufferKeepsMaterialAsItWasWhenFaxed) {
    get_Video().set_2d();
    Material material("wall", Color(1, 1, 1, 1));
    Quadrilateral<Vertex2f_Texture> quad({{0, 0}, {0, 0}}, {{0, 1}, {0, 1}}, {{1, 1}, {1, 1}}, {{1, 0}, {1, 0}});
    // The quad refers to the material and keeps no copy: renaming it below changes what the quad
    // is drawn with. The material has to outlive the quad's use of it.
    quad.lend_Material(&material);
    Vertex_Buffer buffer;
    // The buffer takes down the corners and the texture as they are now, so changes to the quad or
    // the material afterwards show up only in later entries.
    buffer.fax_Quadrilateral(quad);
    material.set_Texture("block");
    quad.a.position = {5, 5};
    buffer.fax_Quadrilateral(quad);
    // Renamed after both entries were taken, so neither may show this name.
    material.set_Texture("changed_after");
    buffer.render();
    ASSERT_EQ(Headless::draws().size(), 2u);
    EXPECT_EQ(Headless::draws()[0].texture, "wall");
    EXPECT_EQ(Headless::draws()[1].texture, "block");
    EXPECT_EQ(Headless::draws()[1].corners[0], Point2f(5, 5));

    // A material looks its texture up once, and again when it is renamed.
    quad.render();
    material.set_Texture("wall");
    quad.render();
    material.set_Texture("");
    quad.render();
    // Two draws from the buffer and three from the quad itself.
    ASSERT_EQ(Headless::draws().size(), 5u);
    EXPECT_EQ(Headless::draws()[2].texture, "changed_after");
    EXPECT_EQ(Headless::draws()[3].texture, "wall");
    EXPECT_EQ(Headless::draws()[4].texture, "");
}

TEST_F(Video_Test, TextDrawsOneRecordPerLineWithJustification) {
    get_Video().set_2d();
    // No such font is expected to exist, yet it must still measure and draw text, so the test does
    // not depend on a font file.
    const Font& font = get_Fonts()["missing_font_for_text_test"];
    const float h = font.get_text_height();
    ASSERT_GT(h, 0);
    font.render_text("ab\n\nlonger line", {100, 10}, Color(1, 0, 0, 0), 2);
    ASSERT_EQ(Headless::draws().size(), 2u);  // the empty line draws nothing but takes its height
    const Draw_Record& first = Headless::draws()[0];
    const Draw_Record& last = Headless::draws()[1];
    EXPECT_EQ(first.text, "ab");
    EXPECT_EQ(last.text, "longer line");
    EXPECT_EQ(first.font, "missing_font_for_text_test");
    // Right-justified: every line ends at x = 100.
    EXPECT_FLOAT_EQ(first.corners[2].x, 100);
    EXPECT_FLOAT_EQ(last.corners[2].x, 100);
    EXPECT_FLOAT_EQ(last.corners[0].x, 100 - font.get_text_width("longer line"));
    // The last line is the third one: the empty line between them moves it down by a full height,
    // to 10 + 2 * h.
    EXPECT_FLOAT_EQ(last.corners[0].y, 10 + 2 * h);
    EXPECT_EQ(first.color, Color(1, 0, 0, 0));
}

TEST_F(Video_Test, TextOnAPlaneScalesByItsVectors) {
    get_Video().set_2d();
    const Font& font = get_Fonts()["missing_font_for_text_test"];
    const float w = font.get_text_width("7"), h = font.get_text_height();
    // The two vectors give the size of one text unit along and down the plane, here 4 pixels. The
    // 1 at the end centres the text on x = 50, so a width of 4 * w reaches 2 * w to each side,
    // while the height runs down from y = 50.
    font.render_text("7", Point3f(50, 50, 0), Vector3f(4, 0, 0), Vector3f(0, 4, 0), Color(0.75f, 0, 0, 0), 1);
    ASSERT_EQ(Headless::draws().size(), 1u);
    const Draw_Record& r = Headless::draws()[0];
    EXPECT_FLOAT_EQ(r.corners[0].x, 50 - 2 * w);
    EXPECT_FLOAT_EQ(r.corners[2].x, 50 + 2 * w);
    EXPECT_FLOAT_EQ(r.corners[2].y, 50 + 4 * h);
}

// The window test checks the same picture's pixels.
TEST_F(Video_Test, SelfTestPictureIsACheckerQuadAndALineOfText) {
    const Self_Test_Layout layout;
    draw_engine_self_test(layout);
    ASSERT_EQ(Headless::draws().size(), 2u);
    const Draw_Record& quad = Headless::draws()[0];
    EXPECT_EQ(quad.texture, self_test_texture);
    EXPECT_TRUE(get_Textures()[self_test_texture].is_placeholder());
    // The layout's numbers are compared as they stand, so the picture has to be drawn at one unit
    // to a pixel.
    expect_corners(quad, layout.quad_upper_left, layout.quad_lower_right);
    EXPECT_EQ(quad.texture_coordinates[0], Point2f(0, 0));
    EXPECT_EQ(quad.texture_coordinates[2], Point2f(1, 1));
    const Draw_Record& text = Headless::draws()[1];
    EXPECT_EQ(text.text, self_test_text());
    EXPECT_EQ(text.corners[0], layout.text_position);
    EXPECT_GT(text.corners[2].x, layout.text_position.x);
}

TEST_F(Video_Test, ScopedViewPutsTheCallersViewBackExactly) {
    Video& video = get_Video();
    // A letterboxed view, so a re-made one would not come out the same.
    video.set_2d({{0, 0}, {3, 1}}, true);
    // A copy, so the later changes to the view do not alter what is compared at the end.
    const View_2D callers = video.get_view();
    {
        // It keeps the view found when it is made and puts it back when its block ends. Nested
        // ones therefore have to end in reverse order, which the blocks ensure.
        const Scoped_View_2D outer;
        video.set_2d_view({{0, 0}, {10, 10}}, {{100, 100}, {200, 200}}, false);
        {
            const Scoped_View_2D inner;
            video.set_2d();
        }
        EXPECT_EQ(video.get_view().viewport, (Rect2f{{100, 100}, {200, 200}}));
        // Drawn with the outer block's view, where 10 units cover 100 pixels from (100, 100); had
        // the inner block left its own view behind, the corners would differ.
        render_image("", {0, 0}, {10, 10});
    }
    EXPECT_EQ(video.get_view().camera, callers.camera);
    EXPECT_EQ(video.get_view().viewport, callers.viewport);
    ASSERT_EQ(Headless::draws().size(), 1u);
    expect_corners(Headless::draws()[0], {100, 100}, {200, 200});
}

TEST_F(Video_Test, FrameStartsFromTheWholeWindowView) {
    // An odd view and a zero colour are left behind on purpose; the frame must not start with
    // either.
    get_Video().set_2d({{0, 0}, {1, 1}}, true);
    get_Video().set_color(Color(0, 0, 0, 0));
    struct Drawing_State : Gamestate_Base {
        void render() override { render_image("", {0, 0}, {10, 10}); }
    };
    get_Game().push_state(std::make_shared<Drawing_State>());
    // The frame starts at one pixel to a unit and in the default colour before the state draws, so
    // the image of 10 x 10 covers exactly 10 x 10 pixels.
    Headless::run_frame();
    ASSERT_EQ(Headless::draws().size(), 1u);
    expect_corners(Headless::draws()[0], {0, 0}, {10, 10});
    EXPECT_EQ(Headless::draws()[0].color, Color());
    EXPECT_EQ(Window::g_screen_size, Point2i(800, 600));
}

}  // namespace

TEST(Window_Size, NeverLargerThanTheDesktop) {
    struct Case {
        Point2i desktop;
        Point2i saved;  // 0 x 0: nothing saved
        Point2i opens;
    };
    const Case cases[] = {
        {{1920, 1080}, {0, 0}, {1366, 768}},   {{1366, 768}, {0, 0}, {1280, 720}},
        {{1024, 768}, {0, 0}, {1024, 576}},    {{800, 600}, {0, 0}, {800, 450}},
        {{320, 240}, {0, 0}, {320, 192}},      {{100, 100}, {0, 0}, {100, 52}},
        {{0, 0}, {0, 0}, {1280, 720}},         {{1920, 1080}, {2560, 1440}, {1920, 1080}},
        {{320, 240}, {1366, 768}, {320, 240}}, {{0, 0}, {1366, 768}, {1366, 768}},
    };
    for (const Case& c : cases) {
        // A saved width of 0 selects the default size for that desktop. Either way the result is
        // then cut to the desktop, each side by itself: 1366 x 768 saved on 320 x 240 opens at 320
        // x 240. A desktop of 0 x 0 sets no limit, so the saved size stays.
        const Point2i wanted = c.saved.x ? c.saved : Window::default_size(c.desktop);
        EXPECT_EQ(Window::fit_to_desktop(wanted, c.desktop), c.opens)
            << c.desktop.x << "x" << c.desktop.y << " saved " << c.saved.x << "x" << c.saved.y;
    }
}
