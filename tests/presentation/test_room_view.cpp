// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/headless.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "presentation/room_view.h"
#include "presentation/sprite.h"
#include "tests/world/world_fixture.h"

using namespace Varno;

namespace {
class Room_View_Test : public ::testing::Test {
protected:
    // The view of a room, as the play state keeps one beside it.
    Room_View& view_of(Room& room) {
        auto& v = views[&room];
        if (!v) v = std::make_unique<Room_View>(&room);
        return *v;
    }
    std::map<const Room*, std::unique_ptr<Room_View>> views;
    void SetUp() override {
        use_recording_engine();
        Headless::reset();
        Window::g_screen_size = Point2i(336, 192);  // 16-pixel cells
        get_Video().set_2d_view({{0, 0}, {336, 192}}, {{0, 0}, {336, 192}}, false);
        Headless::clear_draws();
    }
    std::vector<Draw_Record> draws_of(const String& texture) {
        std::vector<Draw_Record> out;
        for (const auto& d : Headless::draws())
            if (d.texture == texture) out.push_back(d);
        return out;
    }
};
}  // namespace

TEST(Cell_Pixels, LargestWholeScaleThatFitsTheView) {
    // The view is 21 x 12 cells and the scales here are multiples of 16. For 1280 x 720, 720 / 12
    // = 60 is cut to 48; for 3000 x 400 the height decides, 400 / 12 = 33 giving 32. A 200 x 100
    // window is too small even for 16, which is still the result.
    const std::pair<Point2i, int> cases[] = {
        {{336, 192}, 16}, {{200, 100}, 16}, {{1280, 720}, 48}, {{1366, 768}, 64}, {{3000, 400}, 32}};
    for (const auto& [window, cp] : cases) EXPECT_EQ(cell_pixels_for(window), cp) << window.x << "x" << window.y;
}

TEST_F(Room_View_Test, CellsDrawAsOneUnitQuadEachExceptSpace) {
    auto room = room_from({"._", "-."});
    EXPECT_EQ(view_of(*room).cell_quad_count(), 2);

    view_of(*room).set_camera({{0, 0}, {336, 192}});
    view_of(*room).render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
    const auto blocks = draws_of("block");
    ASSERT_EQ(blocks.size(), 1u);
    const std::array<Point2f, 4> corners{{{16, 0}, {16, 16}, {32, 16}, {32, 0}}};
    const std::array<Point2f, 4> uv{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    EXPECT_EQ(blocks[0].corners, corners);
    EXPECT_EQ(blocks[0].texture_coordinates, uv);
    ASSERT_EQ(draws_of("wall").size(), 1u);
    EXPECT_EQ(draws_of("wall")[0].corners[0], Point2f(0, 16));
    EXPECT_TRUE(draws_of("space").empty());
    EXPECT_TRUE(draws_of("outline").empty()) << "no selection, no outline";
}

TEST_F(Room_View_Test, CameraFollowsButKeepsToTheRoom) {
    auto room = room_from(grid(40, 30));
    Room_View& view = view_of(*room);
    struct Case {
        Point2f follow;
        Point2f upper_left;
    } cases[] = {{{20, 15}, {9.5f * 16, 9 * 16}}, {{1, 1}, {0, 0}}, {{39, 29}, {19 * 16, 18 * 16}}};
    for (const auto& c : cases) {
        view.update_camera(c.follow, 16);
        EXPECT_EQ(view.get_camera().upper_left(), c.upper_left) << c.follow.x;
        EXPECT_EQ(view.get_camera().lower_right(), c.upper_left + Point2f(336, 192)) << c.follow.x;
    }
    // A room smaller than the view sits at its upper left.
    auto small = room_from(grid(5, 4));
    view_of(*small).update_camera({2.5f, 2}, 16);
    EXPECT_EQ(view_of(*small).get_camera().upper_left(), Point2f(0, 0));
}

TEST_F(Room_View_Test, APaintedCellIsShownWithoutBeingAskedFor) {
    auto room = room_from({"..", ".."});
    EXPECT_EQ(view_of(*room).cell_quad_count(), 0);
    // The room knows no view: its picture follows the cells' revision.
    room->set_cell({1, 1}, room->get_cell(-1, -1));  // outside the grid is block
    EXPECT_EQ(view_of(*room).cell_quad_count(), 1);
    room->set_grid({1, 1}, {cell_kinds().space()});
    EXPECT_EQ(view_of(*room).cell_quad_count(), 0);
}

TEST_F(Room_View_Test, SpriteTurnsItsTextureByDirection) {
    const Point2f uL_vT(0.25f, 0.5f), uR_vB(0.75f, 1.0f), uL_vB(0.25f, 1.0f), uR_vT(0.75f, 0.5f);
    const std::pair<Direction, std::array<Point2f, 4>> cases[] = {
        {Direction::up, {uL_vT, uL_vB, uR_vB, uR_vT}},
        {Direction::down, {uR_vB, uR_vT, uL_vT, uL_vB}},
        {Direction::left, {uR_vT, uL_vT, uL_vB, uR_vB}},
        {Direction::right, {uL_vB, uR_vB, uR_vT, uL_vT}},
        {static_cast<Direction>(7), {uL_vT, uL_vB, uR_vB, uR_vT}},  // no direction: as up, as frames draw it
    };
    for (const auto& [direction, uv] : cases) {
        Headless::clear_draws();
        draw_sprite(48, "disk", {0.25f, 1.1f}, {1, 2}, direction, {0.25f, 0.5f}, {0.5f, 0.5f}, 0.5f);
        ASSERT_EQ(Headless::draws().size(), 1u);
        const auto& d = Headless::draws()[0];
        EXPECT_EQ(d.texture_coordinates, uv) << direction;
        // Products rounded down: 48 * 0.25 = 12, 48 * 1.1 = 52.8 -> 52.
        EXPECT_EQ(d.corners[0], Point2f(12, 52));
        EXPECT_EQ(d.corners[2], Point2f(60, 52 + 96));
        EXPECT_FLOAT_EQ(d.color.a, 0.5f);
    }
    EXPECT_EQ(get_Video().get_color(), Color());

    get_Video().set_color(Color(1, 0.5f, 0.5f, 0.5f));
    Headless::clear_draws();
    draw_sprite(48, "", {0, 0}, {1, 1}, Direction::up, {0, 0}, {1, 1}, 1);
    EXPECT_TRUE(Headless::draws().empty());
    EXPECT_EQ(get_Video().get_color(), Color(1, 0.5f, 0.5f, 0.5f));
    get_Video().set_color(Color());
}

// A frame draws what the camera shows, whatever the size of the room: the
// cells in view (a camera off the cell grid shows one more of each) and the
// entities near it.
TEST_F(Room_View_Test, OnlyCellsAndEntitiesInViewAreDrawn) {
    const String entities = entity_xml("box", 105, 205) + entity_xml("barrel", 600, 600) + entity_xml("barrel", 0, 0) +
                            entity_xml("box", 120, 211);
    auto room = room_from(grid(1000, 1000, '_'), nullptr, entities);
    EXPECT_EQ(view_of(*room).cell_quad_count(), 1000 * 1000);
    const struct {
        Point2f upper_left;  // in pixels, 16 a cell
        std::size_t cells, boxes;
    } cases[] = {
        {{100 * 16, 200 * 16}, 21 * 12, 2},
        {{100 * 16 + 8, 200 * 16 + 3}, 22 * 13, 2},
        {{0, 0}, 21 * 12, 0},
    };
    // Moving the camera only draws another part of the one cell picture.
    std::uint64_t built = 0;
    for (const auto& c : cases) {
        view_of(*room).set_camera({c.upper_left, c.upper_left + Point2f(336, 192)});
        Headless::clear_draws();
        view_of(*room).render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
        if (!built) built = view_of(*room).cell_picture_generation();
        EXPECT_EQ(view_of(*room).cell_picture_generation(), built) << c.upper_left.x;
        EXPECT_EQ(draws_of("block").size(), c.cells) << c.upper_left.x;
        EXPECT_EQ(draws_of("box").size(), c.boxes) << c.upper_left.x;
        EXPECT_EQ(draws_of("barrel").size(), c.boxes ? 0u : 1u) << c.upper_left.x;
    }
    // A painted cell in view shows at the next frame, from a new picture.
    room->set_cell({101, 201}, cell_kinds().space());
    view_of(*room).rebuild_cells();
    view_of(*room).set_camera({{100 * 16, 200 * 16}, {121 * 16, 212 * 16}});
    Headless::clear_draws();
    view_of(*room).render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
    EXPECT_EQ(draws_of("block").size(), 21u * 12u - 1);
    EXPECT_NE(view_of(*room).cell_picture_generation(), built);
    const std::uint64_t rebuilt = view_of(*room).cell_picture_generation();
    view_of(*room).render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
    EXPECT_EQ(view_of(*room).cell_picture_generation(), rebuilt) << "built again with no change";
}

// Drawn through the room's index (what sleeps found by its cells), a frame
// is the very same list of draws as when every entity is visited: stacked
// things keep their order, a hall-sized gate and pictures larger than their
// box still show at the view's edge, and moving things and sparks follow.
TEST_F(Room_View_Test, EntitiesFoundThroughTheIndexDrawAsWhenAllAreVisited) {
    std::vector<String> rows = grid(90, 40);
    rows.back() = String(90, '_');
    String entities = entity_xml("door", 0, 37, {{"door_name", "in"}, {"height", "2"}}) +
                      entity_xml("gate", 30, 20, {{"width", "12"}, {"height", "9"}}) +
                      entity_xml("cannon", 50, 38, {{"interval", "0.3"}, {"power", "3"}}) +
                      entity_xml("laserdisk_gate", 70, 30, {{"height", "3"}});
    for (int x = 2; x < 88; x += 3)
        for (const char* kind : {"ladder", "spike", "arrow", "box", "lever", "enemy"})
            entities += entity_xml(kind, x, 38 - (x % 4));
    const auto draws_of_frames = [&](bool resting) {
        auto room = room_from(rows, nullptr, entities, "test.xml", "in");
        room->enter(nullptr);
        Room_View view(room.get());
        Window::g_screen_size = Point2i(336, 192);
        Room::set_resting(resting);
        std::vector<String> frames;
        for (int step = 0; step < 40; ++step) {
            room->step(0.03f);
            const float x = float((step * 7) % 80) * 16, y = float((step * 5) % 30) * 16 + 8;
            view.set_camera({{x, y}, {x + 336, y + 192}});
            Headless::clear_draws();
            view.render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
            std::ostringstream out;
            for (const auto& d : Headless::draws()) {
                out << d.texture.str() << (d.additive ? "+" : "") << ' ' << d.color.a << ' ' << d.color.r;
                for (const auto& c : d.corners) out << ' ' << c.x << ',' << c.y;
                for (const auto& t : d.texture_coordinates) out << ' ' << t.x << ',' << t.y;
                out << '\n';
            }
            frames.push_back(out.str());
        }
        Room::set_resting(true);
        EXPECT_EQ(room->get_sleeping_count() > 0, resting);
        return frames;
    };
    const std::vector<String> through_index = draws_of_frames(true), all_visited = draws_of_frames(false);
    ASSERT_EQ(through_index.size(), all_visited.size());
    for (std::size_t i = 0; i < through_index.size(); ++i) EXPECT_EQ(through_index[i], all_visited[i]) << "frame " << i;
}

// The cell picture comes in pieces near the view; a view over the whole
// room (the editor's zoom) still shows every cell once, and the play view
// after it only its own.
TEST_F(Room_View_Test, CellPiecesShowEveryCellOnceHoweverFarTheViewReaches) {
    auto room = room_from(grid(300, 200, '_'));
    const struct {
        Point2f upper_left, lower_right;  // camera, 16 pixels a cell
        std::size_t cells;
    } cases[] = {
        {{0, 0}, {300 * 16, 200 * 16}, 300 * 200},
        {{31 * 16, 31 * 16}, {52 * 16, 43 * 16}, 21 * 12},  // across four pieces
        {{-8 * 16, 190 * 16}, {13 * 16, 202 * 16}, 13 * 10},
    };
    for (const auto& c : cases) {
        view_of(*room).set_camera({c.upper_left, c.lower_right});
        Headless::clear_draws();
        view_of(*room).render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
        EXPECT_EQ(draws_of("block").size(), c.cells) << c.upper_left.x << "," << c.upper_left.y;
    }
}
