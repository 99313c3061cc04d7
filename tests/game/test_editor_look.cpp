// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor's panel and text prompt put on the screen, read back from
// the headless video's record of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/headless.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "game/editor.h"
#include "game/editor_overlay.h"
#include "game/prompt_state.h"

using namespace Varno;

namespace {

class Editor_Look_Test : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool once = (Headless::enable(), true);
        (void)once;
        Headless::reset();
        Window::g_screen_size = Point2i(1366, 768);
    }
    void TearDown() override { Headless::reset(); }

    static std::vector<Draw_Record> text_draws() {
        std::vector<Draw_Record> out;
        for (const auto& d : Headless::draws())
            if (!d.text.empty()) out.push_back(d);
        return out;
    }
    static bool whole(float v) { return v == std::floor(v); }
    static bool inside(const Rect2f& inner, const Rect2f& outer) {
        return inner.upper_left().x >= outer.upper_left().x && inner.upper_left().y >= outer.upper_left().y &&
               inner.lower_right().x <= outer.lower_right().x && inner.lower_right().y <= outer.lower_right().y;
    }
};

}  // namespace

// The panel holds every line, a message's own newlines included, its text
// lands on whole pixels even under a view that shrinks the play screen, and
// the caller's view is left as it was.
TEST_F(Editor_Look_Test, OverlayPanelHoldsEveryLineInWholePixels) {
    const Rect2f camera{{0, 0}, {1366, 768}};
    const Rect2f viewport{{136, 72}, {1144, 648}};  // a 48-pixel-cell view in a 1280 x 720 window
    Window::g_screen_size = Point2i(1280, 720);
    get_Video().set_2d_view(camera, viewport, false);
    draw_editor_overlay({"EDITOR", "selected: terminal", "  message = one\ntwo\nthree"});

    const auto texts = text_draws();
    ASSERT_EQ(texts.size(), 5u);
    const Draw_Record* panel = nullptr;
    for (const auto& d : Headless::draws())
        if (d.text.empty() && d.texture.empty()) panel = &d;
    ASSERT_TRUE(panel);
    for (const auto& t : texts) {
        EXPECT_TRUE(inside(t.window_box(), panel->window_box())) << t.text;
        EXPECT_TRUE(whole(t.corners[0].x) && whole(t.corners[0].y)) << t.text;
    }
    EXPECT_TRUE(inside(panel->window_box(), viewport));
    EXPECT_EQ(get_Video().get_view().camera, camera);
    EXPECT_EQ(get_Video().get_view().viewport, viewport);
}

// Black prompt text over the dark game would not be read: each box sits on a
// light, nearly opaque card drawn before its text.
TEST_F(Editor_Look_Test, PromptTextSitsOnLightCards) {
    Gamestate_Prompt_Text prompt(nullptr, "Enter string", "typed");
    prompt.render();

    const auto& draws = Headless::draws();
    int cards = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].text.empty()) continue;
        ++cards;
        bool on_card = false;
        for (std::size_t j = 0; j < i; ++j) {
            const Draw_Record& d = draws[j];
            const bool light = d.color.a > 0.85f && d.color.r > 0.7f && d.color.g > 0.7f && d.color.b > 0.7f;
            on_card |= d.text.empty() && d.texture.empty() && light && inside(draws[i].window_box(), d.window_box());
        }
        EXPECT_TRUE(on_card) << draws[i].text;
    }
    EXPECT_GE(cards, 2);
}
