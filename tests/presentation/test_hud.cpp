#include <gtest/gtest.h>

#include "engine/headless.h"
#include "engine/video.h"
#include "engine/window.h"
#include "presentation/hud.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

TEST(Disk_Counter, FiveSlotsFilledForTheDisksCollected) {
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {5, 5}, {7, 5}};
    for (const auto& [collected, filled] : cases) {
        Stub_Services services;
        for (int i = 0; i < collected; ++i) services.collected.push_back("room" + std::to_string(i));
        auto room = room_from(grid(3, 3), &services);
        Window::g_screen_size = Point2i(336, 192);
        Headless::clear_draws();
        render_disk_counter(*room, {{0, 0}, {21, 12}}, {0, 0, 336, 192});
        ASSERT_EQ(Headless::draws().size(), 5u);
        int full = 0;
        for (int i = 0; i < 5; ++i) {
            const auto& d = Headless::draws()[std::size_t(i)];
            full += d.texture == "disk_small";
            EXPECT_EQ(d.texture, i < filled ? "disk_small" : "disk_small_outline") << collected;
            EXPECT_EQ(d.corners[0], Point2f(4 + 16 * i, 4));
        }
        EXPECT_EQ(full, filled);
    }
}

TEST(Terminal_Panel, OnlyWithAMessageInTheMiddleOfTheViewport) {
    auto room = room_from(grid(3, 3));
    Headless::clear_draws();
    render_terminal_panel(*room, {0, 0, 1400, 400});
    EXPECT_TRUE(Headless::draws().empty());

    room->show_message("Hello");
    Headless::clear_draws();
    get_Video().set_2d_view({{0, 0}, {21, 12}}, {{0, 0}, {1400, 400}}, false);
    const View_2D callers = get_Video().get_view();
    render_terminal_panel(*room, {0, 0, 1400, 400});
    // The room's own view is back for whatever the caller draws next.
    EXPECT_EQ(get_Video().get_view().camera, callers.camera);
    EXPECT_EQ(get_Video().get_view().viewport, callers.viewport);
    ASSERT_FALSE(Headless::draws().empty());
    const auto& panel = Headless::draws()[0];
    EXPECT_EQ(panel.texture, "terminal");
    EXPECT_EQ(panel.camera, Rect2f({0, 0}, {240, 96}));
    EXPECT_EQ(panel.viewport, Rect2f({200, 100}, {1200, 300}));
}
