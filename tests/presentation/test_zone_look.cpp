// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <algorithm>
#include <cmath>

#include "engine/core/headless.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "entities/rocket.h"
#include "presentation/room_view.h"
#include "presentation/zone_look.h"
#include "tests/world/world_fixture.h"

using namespace Varno;
namespace zs = zone_sheet;

namespace {
// A probe over rows of '.', '-' and '_', the edge cell going on outside.
Cell_Probe probe_of(const std::vector<String>& rows) {
    // The rows are captured by value because callers pass temporaries, which are gone before the
    // probe is used.
    return [rows](int x, int y) {
        // y is clamped first, since the row it picks sets the limit for x. Over the single row "-"
        // every position reads as wall: (150, 5) becomes (0, 0). There must be at least one row,
        // and no row may be empty.
        y = std::clamp(y, 0, int(rows.size()) - 1);
        x = std::clamp(x, 0, int(rows[std::size_t(y)].size()) - 1);
        const char c = rows[std::size_t(y)][std::size_t(x)];
        // The kinds are 2 for a block, 1 for a back wall and 0 for space, which is also what any
        // other letter gives.
        return c == '_' ? 2 : (c == '-' ? 1 : 0);
    };
}

class Zone_View_Test : public ::testing::Test {
protected:
    // The view of a room, as the play state keeps one beside it.
    Room_View& view_of(Room& room) {
        // Looking up a new room leaves an empty pointer in the map, filled on the next line. Later
        // calls return the same view, so its camera and cell picture last from one render to the
        // next. The key is the room's address, so a room must live as long as its view is used.
        auto& v = views[&room];
        if (!v) v = std::make_unique<Room_View>(&room);
        return *v;
    }
    std::map<const Room*, std::unique_ptr<Room_View>> views;
    void SetUp() override {
        use_recording_engine();
        Headless::reset();
        // 336 x 192 pixels are 21 x 12 cells of 16, which is why the tests below turn cells into
        // pixels by a factor of 16.
        Window::g_screen_size = Point2i(336, 192);  // 16-pixel cells
        get_Video().set_2d_view({{0, 0}, {336, 192}}, {{0, 0}, {336, 192}}, false);
        Headless::clear_draws();
    }
    // The record is emptied first, so first_draw and draws_of speak of this frame alone. The
    // camera is in room pixels, while the view handed to render is in cells.
    void render(Room& room, const Rect2f& camera = {{0, 0}, {336, 192}}) {
        Headless::clear_draws();
        view_of(room).set_camera(camera);
        view_of(room).render({{0, 0}, {21, 12}}, {0, 0, 336, 192});
    }
    // Index of the first draw of a texture; -1 when none.
    static int first_draw(const String& texture) {
        // The record is in drawing order, so a smaller index means drawn earlier and lying behind.
        // Comparing two indices compares depth, but only when neither is -1.
        const auto& d = Headless::draws();
        for (std::size_t i = 0; i < d.size(); ++i)
            if (d[i].texture == texture) return int(i);
        return -1;
    }
    // Returns copies, so a list taken from one frame can still be read after the next render has
    // emptied the record.
    static std::vector<Draw_Record> draws_of(const String& texture) {
        std::vector<Draw_Record> out;
        for (const auto& d : Headless::draws())
            if (d.texture == texture) out.push_back(d);
        return out;
    }
};
}  // namespace

TEST(Zone_Look, ZonesAreKnownByIdAndEveryOtherIdKeepsThePlainLook) {
    for (const char* id : {"crew", "hub", "engineering", "garden", "archive", "hull"}) {
        const Zone_Look* look = find_zone_look(id);
        ASSERT_TRUE(look) << id;
        EXPECT_STREQ(look->id, id);
        EXPECT_FALSE(std::string(look->title).empty());
    }
    // Ids are matched exactly: a capital letter or a space at the end is enough to miss, and the
    // answer is then a null pointer.
    for (const char* id : {"", "Crew", "crew ", "space"}) EXPECT_EQ(find_zone_look(id), nullptr) << id;
}

TEST(Zone_Look, EachCellTakesThePictureOfItsNeighboursAndInnerCorners) {
    struct Case {
        std::vector<String> rows;
        int mask;                  // of the middle cell
        bool block;                // the middle cell's kind
        std::vector<int> corners;  // inner-corner pictures after it
    };
    const Case cases[] = {
        // a block alone in a wall: open on every side
        {{"---", "-_-", "---"}, 0, true, {}},
        // a floor's top: blocks left, right and below, a wall above
        {{"---", "___", "___"}, zs::right | zs::down | zs::left, true, {}},
        // inside a solid mass
        {{"___", "___", "___"}, 15, true, {}},
        // solid all round but the upper-left diagonal: one inner corner
        {{"-__", "___", "___"}, 15, true, {zs::block_corner_base + 0}},
        // and the lower-right one too
        {{"-__", "___", "__-"}, 15, true, {zs::block_corner_base + 0, zs::block_corner_base + 2}},
        // a back wall joins blocks and walls; only space frames it
        {{"_-_", "--.", "_-_"}, zs::up | zs::down | zs::left, false, {}},
        // a wall beside a window on its right
        {{"--.", "--.", "--."}, zs::up | zs::down | zs::left, false, {}},
        // a wall in a window's corner
        {{".--", "---", "--."}, 15, false, {zs::wall_corner_base + 0, zs::wall_corner_base + 2}},
    };
    for (const Case& c : cases) {
        std::vector<Cell_Picture> out;
        // The middle of each 3 x 3 sample is cell (1, 1), so all eight neighbours come from the
        // rows as written.
        cell_pictures(probe_of(c.rows), 1, 1, out);
        ASSERT_FALSE(out.empty()) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
        const int base = c.block ? zs::block_base : zs::wall_base;
        EXPECT_GE(out[0].picture, base);
        // Each kind has three variants of sixteen pictures, so picture = base + 16 * variant +
        // mask. The variant is free here, and the remainder by 16 leaves the mask: an offset of 31
        // is variant 1 with mask 15, joined on all four sides.
        EXPECT_LT(out[0].picture, base + 48) << "one of three plain variants";
        EXPECT_EQ((out[0].picture - base) % 16, c.mask) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
        std::vector<int> corners;
        // The cell's own picture comes first and the inner corners follow, so the list starts at
        // index 1. Their order counts too: the upper-left corner, + 0, comes before the
        // lower-right one, + 2.
        for (std::size_t i = 1; i < out.size(); ++i) corners.push_back(out[i].picture);
        EXPECT_EQ(corners, c.corners) << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    }
    std::vector<Cell_Picture> none;
    cell_pictures(probe_of({"..."}), 1, 0, none);
    EXPECT_TRUE(none.empty()) << "space has no picture";
}

TEST(Zone_Look, LongWallsMixTheirPlainVariantsTheSameWayEveryTime) {
    // A single wall cell goes on in every direction, so the mask is 15 throughout and only the
    // variant can differ along x.
    const auto probe = probe_of({"-"});
    int seen[3] = {0, 0, 0};
    for (int x = 0; x < 200; ++x) {
        std::vector<Cell_Picture> a, b;
        cell_pictures(probe, x, 5, a);
        cell_pictures(probe, x, 5, b);
        ASSERT_EQ(a[0].picture, b[0].picture);
        // The offsets 15, 31 and 47 divided by 16 give the variants 0, 1 and 2.
        ++seen[(a[0].picture - zs::wall_base) / 16];
    }
    // The first variant must be the commonest, and the other two must each turn up somewhere in
    // 200 cells.
    EXPECT_GT(seen[0], seen[1]);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(Zone_Look, SceneryHangsOnBackWallsAwayFromBusyCellsWindowsAndTheCounter) {
    // A hall with a floor, a ceiling and a window on the right.
    std::vector<String> rows(20, String(60, '-'));
    rows[0] = rows[1] = String(60, '_');
    rows[18] = rows[19] = String(60, '_');
    // The window takes columns 40 to 49 of rows 4 to 7.
    for (int y = 4; y < 8; ++y) rows[std::size_t(y)].replace(40, 10, String(10, '.'));
    const auto probe = probe_of(rows);
    // Stands for cells in use by something else: columns 20 to 25 from row 10 down, where nothing
    // may hang.
    const auto busy = [](int x, int y) { return x >= 20 && x < 26 && y >= 10; };
    const auto pieces = place_scenery(probe, 60, 20, 1, busy);
    ASSERT_GT(pieces.size(), 8u);
    // Wall fills at most 60 x 16 cells between ceiling and floor, so this allows fewer than one
    // piece for six of them, 160 in all.
    EXPECT_LT(pieces.size(), 60u * 16u / 6u);
    for (const Scenery_Piece& p : pieces) {
        EXPECT_EQ(probe(p.x, p.y), 1) << p.x << "," << p.y;
        EXPECT_FALSE(busy(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_FALSE(p.x < 6 && p.y < 2);
        // The four direct neighbours must not be space, so column 39 beside the window stays bare
        // in rows 4 to 7.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            EXPECT_NE(probe(p.x + dx, p.y + dy), 0) << "beside a window at " << p.x << "," << p.y;
        // In this hall a block right above means row 2, just under the ceiling. The floor pieces
        // below need a block under them, which means row 17.
        if (p.picture == zs::lamp) {
            EXPECT_EQ(probe(p.x, p.y - 1), 2) << "a lamp hangs from a ceiling";
        }
        if (p.picture == zs::floor_a || p.picture == zs::floor_b) {
            EXPECT_EQ(probe(p.x, p.y + 1), 2);
        }
        EXPECT_GE(p.picture, 0);
        // The last picture of an animation must still be scenery: picture + frames may reach
        // decor_count but not pass it.
        EXPECT_LT(p.picture + p.frames, zs::decor_count + 1);
    }
    // Same cells, same scenery.
    const auto again = place_scenery(probe, 60, 20, 1, busy);
    ASSERT_EQ(again.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(again[i].picture, pieces[i].picture);
}

TEST(Zone_Look, AnimatedSceneryCyclesItsPicturesOutOfStep) {
    Scenery_Piece fan{0, 0, zs::fan_0, 3, 0.1f, 0.0f};
    // Three pictures of 0.1 each: at 0.15 the second shows, at 0.25 the third, and at 0.35 the
    // count wraps round to the first. The times lie in the middle of a picture, so rounding cannot
    // tip them into the next.
    EXPECT_EQ(scenery_frame(fan, 0.0), zs::fan_0);
    EXPECT_EQ(scenery_frame(fan, 0.15), zs::fan_1);
    EXPECT_EQ(scenery_frame(fan, 0.25), zs::fan_2);
    EXPECT_EQ(scenery_frame(fan, 0.35), zs::fan_0);
    Scenery_Piece late = fan;
    late.phase = 0.5f;
    EXPECT_NE(scenery_frame(late, 0.0), scenery_frame(fan, 0.0)) << "pieces are not in step";
    // The fields left out keep their defaults, which make a still piece: any time gives the same
    // picture.
    const Scenery_Piece vent{0, 0, zs::vent};
    EXPECT_EQ(scenery_frame(vent, 12.3), zs::vent);
}

TEST_F(Zone_View_Test, AZoneRoomDrawsItsSheetOverItsLayersAndAPlainRoomDoesNot) {
    // Open space over a floor of blocks, a wall at the left.
    std::vector<String> rows(11, "-" + String(20, '.'));
    // Eleven wall cells at the left and 21 blocks in the bottom row make the 32 cells counted
    // below.
    rows.push_back(String(21, '_'));
    auto room = room_from(rows);
    render(*room);
    EXPECT_GE(first_draw("block"), 0);
    EXPECT_EQ(first_draw("zone_hub"), -1);
    EXPECT_EQ(first_draw("far_hub"), -1);

    room->set_room_property("zone", "hub");
    view_of(*room).rebuild_cells();
    render(*room);
    EXPECT_EQ(first_draw("block"), -1);
    EXPECT_EQ(first_draw("wall"), -1);
    const int far = first_draw("far_hub"), near = first_draw("near_hub"), cells = first_draw("zone_hub");
    ASSERT_GE(far, 0);
    EXPECT_LT(far, near) << "the sky behind the structure";
    EXPECT_LT(near, cells) << "both behind the cells";
    // The 32 cells that are not space, one cell picture each (the rest of
    // the sheet's draws are inner corners and scenery).
    const float cell_rows = float(zs::block_corner_base / zs::columns) / zs::rows;
    int cell_pictures_drawn = 0;
    // Cell pictures fill the upper rows of the sheet, so a top texture coordinate above the first
    // corner row marks one. Inner corners and scenery lie further down and add 0.
    for (const auto& d : draws_of("zone_hub")) cell_pictures_drawn += d.texture_coordinates[0].y < cell_rows;
    EXPECT_EQ(cell_pictures_drawn, 32);

    // An id that is not known must bring back the plain textures, not leave the last zone's sheet
    // in use.
    room->set_room_property("zone", "no such zone");
    view_of(*room).rebuild_cells();
    render(*room);
    EXPECT_GE(first_draw("block"), 0);
    EXPECT_EQ(first_draw("zone_hub"), -1);
}

TEST_F(Zone_View_Test, PaintingACellFinishesItsNeighbours) {
    auto room = room_from({"---", "---", "___"});
    room->set_room_property("zone", "crew");
    view_of(*room).rebuild_cells();
    // Finds the first draw with its upper-left corner at this pixel and returns its place in the
    // sheet. (-1, -1) lies outside any sheet, so it cannot be taken for a real picture. Cell (1,
    // 1) starts at (16, 16).
    const auto picture_at = [&](Point2f corner) {
        for (const auto& d : draws_of("zone_crew"))
            if (d.corners[0] == corner) return d.texture_coordinates[0];
        return Point2f(-1, -1);
    };
    render(*room);
    const Point2f before = picture_at({16, 16});
    room->set_cell({1, 1}, room->get_cell(-1, -1) /* block */);
    view_of(*room).rebuild_cells();
    render(*room);
    EXPECT_NE(picture_at({16, 16}), before) << "the painted cell";
    // The same picture must return, so the choice of variant may depend on the cell's place and
    // neighbours but not on how often it was painted.
    room->set_cell({1, 1}, cell_kinds().wall());
    view_of(*room).rebuild_cells();
    render(*room);
    EXPECT_EQ(picture_at({16, 16}), before) << "painted back, the same picture again";
}

TEST_F(Zone_View_Test, TheLayersShowThroughWindowsMovingAQuarterAndAHalfOfTheCamera) {
    // A room of nothing but space, so no cell hides any part of the layers.
    auto room = room_from(grid(80, 40, '.'));
    room->set_room_property("zone", "garden");
    view_of(*room).rebuild_cells();
    // Left edges of a layer's pieces inside the view.
    const auto edges = [&](const char* texture) {
        // Pieces that start at or left of the view's edge are left out, since an edge cut off
        // there need not move with the camera.
        std::vector<float> out;
        for (const auto& d : draws_of(texture))
            if (d.corners[0].x > 0) out.push_back(d.corners[0].x);
        return out;
    };
    for (const auto& [texture, shift] : {std::pair{"far_garden", 16.0f}, {"near_garden", 32.0f}}) {
        // The two cameras are 464 - 400 = 64 pixels apart: a quarter of that is 16 for the far
        // layer, a half is 32 for the near one.
        render(*room, {{464, 0}, {800, 192}});
        const std::vector<float> later = edges(texture);
        render(*room, {{400, 0}, {736, 192}});
        const std::vector<float> earlier = edges(texture);
        // 64 pixels more of camera: the far layer 16 further left, the near 32.
        int matched = 0;
        for (const float x : later) {
            // Such an edge was still outside the view in the earlier frame and has no partner
            // there. For the far layer, 325 + 16 = 341 is skipped, while 310 + 16 = 326 is looked
            // up.
            if (x + shift >= 336) continue;
            EXPECT_NE(std::find(earlier.begin(), earlier.end(), x + shift), earlier.end()) << texture << " " << x;
            ++matched;
        }
        // Without this the test would also pass if every edge had been skipped.
        EXPECT_GT(matched, 0) << texture;
    }

    // One window of 2 x 3 cells in a wall: the layers only there.
    std::vector<String> rows = grid(30, 14);
    for (int y = 4; y < 7; ++y) rows[std::size_t(y)].replace(10, 2, "..");
    auto walled = room_from(rows);
    walled->set_room_property("zone", "garden");
    view_of(*walled).rebuild_cells();
    render(*walled, {{0, 0}, {336, 192}});
    ASSERT_FALSE(draws_of("near_garden").empty());
    // The window spans columns 10 and 11 and rows 4 to 6, so its pixels run from 160 to 192 across
    // and from 64 to 112 down. Each piece of the layer must be cut to that.
    for (const auto& d : draws_of("near_garden")) {
        EXPECT_GE(d.corners[0].x, 160);
        EXPECT_LE(d.corners[2].x, 192);
        EXPECT_GE(d.corners[0].y, 64);
        EXPECT_LE(d.corners[2].y, 112);
    }
    render(*walled, {{0, 0}, {336, 192}});
    walled->set_room_property("zone", "");
    view_of(*walled).rebuild_cells();
    render(*walled, {{0, 0}, {336, 192}});
    EXPECT_TRUE(draws_of("near_garden").empty()) << "without a zone, no layers";
}

TEST_F(Zone_View_Test, ARocketGlowsAndLeavesATrailBehindItAddedToThePicture) {
    auto room = room_from(grid(21, 12));
    room->set_room_property("zone", "hull");
    view_of(*room).rebuild_cells();
    // Flying right and up from the middle of the view.
    room->add_entity(make_entity<Rocket>(room, Point2f(10, 6), Vector2f(8, -4)));
    // The room has not been stepped since the rocket was added, so the trail must come from its
    // position and velocity, not from places it has passed.
    render(*room);
    std::vector<Draw_Record> glows = draws_of("glow");
    ASSERT_GE(glows.size(), 5u);
    int behind = 0;
    for (const auto& d : glows) {
        EXPECT_TRUE(d.additive);
        // The middle between two opposite corners is the centre of the glow. As y grows downward,
        // behind a flight to the right and up means a smaller x and a larger y.
        const float cx = (d.corners[0].x + d.corners[2].x) / 2, cy = (d.corners[0].y + d.corners[2].y) / 2;
        // The rocket's centre is at (160, 96) pixels.
        if (cx < 160 && cy > 96) ++behind;
        EXPECT_GT(d.color.r, d.color.b) << "warm";
    }
    EXPECT_GE(behind, 4) << "the trail lies against the flight";
    // The rocket itself is drawn after its light.
    EXPECT_LT(first_draw("glow"), first_draw("rocket"));
}

TEST_F(Zone_View_Test, PiecesPlacedByHandShowWhereTheyAreAndCanStandAlone) {
    std::vector<String> rows = grid(21, 11);
    rows.push_back(String(21, '_'));
    auto room = room_from(rows, nullptr,
                          entity_xml("decoration", 5, 5, {{"piece", "fan"}}) +
                              entity_xml("decoration", 10, 5, {{"piece", "lamp"}}) +
                              entity_xml("decoration", 15, 5, {{"piece", "no such piece"}}));
    room->set_room_property("zone", "garden");
    view_of(*room).rebuild_cells();
    // The sheet picture drawn over the cell at (x, y), or -1.
    const auto picture_at = [&](int x, int y) {
        // There is no early return, so when several pieces share a cell the last one drawn, the
        // one on top, is the answer.
        int found = -1;
        for (const auto& d : draws_of("zone_garden")) {
            if (d.corners[0] != Point2f(16.0f * x, 16.0f * y)) continue;
            const Point2f uv = d.texture_coordinates[0];
            // Undoes the sheet's layout: a picture's number is row * columns + column. The
            // coordinates are fractions of the sheet and may be slightly off, so they are rounded
            // rather than cut.
            const int picture = int(std::lround(uv.y * zs::rows)) * zs::columns + int(std::lround(uv.x * zs::columns));
            // Cell pictures and inner corners come before decor_base and are ignored. Taking the
            // base away gives numbers that compare with zs::lamp and the like.
            if (picture >= zs::decor_base) found = picture - zs::decor_base;
        }
        return found;
    };
    const auto decor_cells = [&] {
        int n = 0;
        for (int x = 0; x < 21; ++x)
            for (int y = 0; y < 12; ++y) n += picture_at(x, y) >= 0;
        return n;
    };
    render(*room);
    // A fan turns, each at a pace of its own: any of its three pictures.
    const auto is_fan = [](int picture) { return picture >= zs::fan_0 && picture <= zs::fan_2; };
    EXPECT_TRUE(is_fan(picture_at(5, 5)));
    EXPECT_EQ(picture_at(10, 5), zs::lamp);
    // The entity is still drawn, with the vent as its stand-by picture.
    EXPECT_EQ(picture_at(15, 5), zs::vent) << "a piece it does not know";
    EXPECT_GE(first_draw("glow"), 0) << "the lamp's light";
    EXPECT_GT(decor_cells(), 3) << "the cells' own scenery beside them";

    room->set_room_property("scenery", "placed");
    view_of(*room).rebuild_cells();
    render(*room);
    // Exactly the fan, the lamp and the unknown piece remain once the room's scenery is set to
    // "placed".
    EXPECT_EQ(decor_cells(), 3) << "only the pieces placed by hand";

    // Moved (as the editor drags it), it is drawn where it is now.
    room->get_entities()[0]->set_position({7, 3});
    // The cells are not rebuilt after the move, so a piece placed by hand must take its position
    // from the entity at each frame.
    render(*room);
    EXPECT_EQ(picture_at(5, 5), -1);
    EXPECT_TRUE(is_fan(picture_at(7, 3)));
}

TEST(Zone_Look, FirefliesWanderNearTheirHomesOverBackWallsAndGlowOnAndOff) {
    // A wide back wall with a window on the right and a busy patch on the left.
    std::vector<String> rows(30, String(40, '-') + String(20, '.'));
    const auto probe = probe_of(rows);
    const auto busy = [](int x, int y) { return x < 10 && y < 10; };
    const auto flies = place_fireflies(probe, 60, 30, busy);
    ASSERT_GE(flies.size(), 4u);
    for (const Firefly& f : flies) {
        const int x = int(f.x), y = int(f.y);
        // Column 39 is the last of the wall and touches the window at 40, so homes end at column
        // 38.
        EXPECT_LT(x, 39) << "not at or over the window";
        EXPECT_FALSE(busy(x, y));
    }
    EXPECT_EQ(place_fireflies(probe, 60, 30, busy).size(), flies.size()) << "the same every time";

    for (const Firefly& f : {flies.front(), flies.back()}) {
        bool lit = false, dark = false, moved = false;
        for (double t = 0; t < 30; t += 0.1) {
            // The light is worked out from the firefly and the time alone, so moments can be
            // sampled in any order and no state needs stepping.
            const Firefly_Light now = firefly_at(f, t);
            // The reach holds for each axis by itself, with a little room for rounding.
            EXPECT_LE(std::fabs(now.x - f.x), firefly_reach + 1e-4f);
            EXPECT_LE(std::fabs(now.y - f.y), firefly_reach + 1e-4f);
            EXPECT_GE(now.brightness, 0.0f);
            EXPECT_LE(now.brightness, 1.0f);
            lit |= now.brightness > 0.9f;
            // Compared with exactly zero: the light has to go out fully, not just fade low, at one
            // of the samples taken every 0.1 over 30.
            dark |= now.brightness == 0.0f;
            moved |= std::fabs(now.x - f.x) > 0.3f;
        }
        EXPECT_TRUE(lit && dark && moved);
    }
    // Only the garden has them.
    for (const Zone_Look& look : all_zone_looks()) EXPECT_EQ(look.fireflies, String(look.id) == "garden") << look.id;
}
