// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/core/headless.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "engine/ui/text_box.h"
#include "presentation/hud.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

// The counter draws five slots however many disks there are: two collected give two full and three
// outlined, and seven still fill only five.
TEST(Disk_Counter, FiveSlotsFilledForTheDisksCollected) {
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {5, 5}, {7, 5}};
    for (const auto& [collected, filled] : cases) {
        Stub_Services services;
        for (int i = 0; i < collected; ++i) services.collected.push_back("room" + std::to_string(i));
        auto room = room_from(grid(3, 3), &services);
        Window::g_screen_size = Point2i(336, 192);
        Headless::clear_draws();
        // 21 x 12 cells on 336 x 192 pixels make 16 pixels a cell.
        render_disk_counter(*room, {{0, 0}, {21, 12}}, {0, 0, 336, 192});
        ASSERT_EQ(Headless::draws().size(), 5u);
        int full = 0;
        for (int i = 0; i < 5; ++i) {
            const auto& d = Headless::draws()[std::size_t(i)];
            full += d.texture == "disk_small";
            EXPECT_EQ(d.texture, i < filled ? "disk_small" : "disk_small_outline") << collected;
            // The slots start 4 pixels in from the corner and follow each other every 16 pixels,
            // so the third begins at x = 36.
            EXPECT_EQ(d.corners[0], Point2f(4 + 16 * i, 4));
        }
        EXPECT_EQ(full, filled);
    }
}

TEST(Terminal_Panel, OnlyWithAMessageInTheMiddleOfTheViewport) {
    auto room = room_from(grid(3, 3));
    Message_Panel message_panel;
    Headless::clear_draws();
    message_panel.render(*room, {0, 0, 1400, 400});
    EXPECT_TRUE(Headless::draws().empty());

    room->show_message("Hello");
    Headless::clear_draws();
    // The caller's view is deliberately unlike the panel's own 240 x 96 camera, so a panel that
    // failed to put it back would be noticed below.
    get_Video().set_2d_view({{0, 0}, {21, 12}}, {{0, 0}, {1400, 400}}, false);
    const View_2D callers = get_Video().get_view();
    message_panel.render(*room, {0, 0, 1400, 400});
    // The room only holds the text; the panel lays it out when it draws.
    EXPECT_EQ(message_panel.get_box().get_text(), "Hello");
    // The room's own view is back for whatever the caller draws next.
    EXPECT_EQ(get_Video().get_view().camera, callers.camera);
    EXPECT_EQ(get_Video().get_view().viewport, callers.viewport);
    // An assert, not an expect, since the next line reads the first draw and must not run on an
    // empty list.
    ASSERT_FALSE(Headless::draws().empty());
    const auto& panel = Headless::draws()[0];
    EXPECT_EQ(panel.texture, "terminal");
    EXPECT_EQ(panel.camera, Rect2f({0, 0}, {240, 96}));
    // The middle of this rectangle is (700, 200), the middle of the 1400 x 400 viewport.
    EXPECT_EQ(panel.viewport, Rect2f({200, 100}, {1200, 300}));
}

TEST(Terminal_Panel, MoreMarkOnlyWhenTheTerminalHasAnotherReading) {
    auto room = room_from(grid(3, 3));
    Message_Panel message_panel;
    // The same room and panel are used for both rounds, so the second also shows that the mark
    // goes away when the same text is shown without another reading.
    for (const bool more : {true, false}) {
        room->show_message("Hello", more);
        Headless::clear_draws();
        message_panel.render(*room, {0, 0, 1400, 400});
        int keys = 0;
        for (const auto& d : Headless::draws()) keys += d.texture == "action_button";
        EXPECT_EQ(keys, more ? 1 : 0) << more;
    }
}

TEST(Spin_Cue, ShownWhenTheSpinChangesAndGoneAfterItsTime) {
    auto room = room_from(grid(3, 3));
    // Draws the cue afresh and returns just the lever textures, so other things the cue may draw
    // don't affect the checks.
    const auto levers_drawn = [&] {
        Headless::clear_draws();
        render_spin_cue(*room, {0, 0, 1400, 400});
        std::vector<String> levers;
        for (const auto& d : Headless::draws())
            if (d.texture.str().rfind("lever_", 0) == 0) levers.push_back(d.texture.str());
        return levers;
    };
    EXPECT_TRUE(levers_drawn().empty());
    // Setting the spin it already has is no change to show.
    room->set_lever_state(false);
    EXPECT_TRUE(levers_drawn().empty());

    // On comes first because the room starts off; in this order both rounds are real changes.
    for (const bool on : {true, false}) {
        room->set_lever_state(on);
        EXPECT_EQ(levers_drawn(), std::vector<String>{on ? "lever_right" : "lever_left"}) << on;
        // These steps stop between 0.05 and 0.02 s short of the cue's time, so it must still be
        // there.
        for (float t = 0; t < Room::spin_cue_seconds - 0.05f; t += 0.03f) room->step(0.03f);
        EXPECT_EQ(levers_drawn().size(), 1u) << on;
        // Three more steps add 0.09 s, which ends at least 0.04 s past the cue's time, a margin
        // wide enough for rounding in the summed steps.
        for (int i = 0; i < 3; ++i) room->step(0.03f);
        EXPECT_TRUE(levers_drawn().empty()) << on;
    }
}
