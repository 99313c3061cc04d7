// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stations of one's own: which folder --pack names, where each station keeps
// its progress (and that one station's saved game never touches another's),
// the station Continue goes back to, the template a new station starts from,
// and the Stations screen naming a pack.xml it cannot use and drawing a
// station's own picture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <fstream>

#include "engine/core/file_ops.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/core/i18n.h"
#include "entities/terminal.h"
#include "game/controls.h"
#include "engine/video/screenshot.h"
#include "engine/video/textures.h"
#include "game/check_rooms.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/stations.h"
#include "game/station_preview.h"
#include "game/stations_screen.h"
#include "world/room.h"

namespace {

using Varno::String;
namespace fs = std::filesystem;

class Stations_Test : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pelmora-stations-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        packs = (folder / "data" / "pelmora" / "packs").string();
    }
    void TearDown() override {
        Varno::Headless::reset();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(folder);
    }
    // A station made from the template, installed under packs/ or anywhere.
    String made(const String& dir, const String& id, const String& name = "A Station") {
        String problem;
        EXPECT_TRUE(make_station(dir, id, name, problem)) << problem;
        return dir;
    }
    static void write(const fs::path& path, const String& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // A w x h picture of speckles: it packs badly, so cutting the file cuts
    // into its pixels.
    static void write_picture(const fs::path& path, int w, int h) {
        std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
        unsigned seed = 7;
        for (unsigned char& b : pixels) b = (unsigned char)((seed = seed * 1103515245u + 12345u) >> 16);
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        ASSERT_TRUE(Varno::write_png_file(path.string(), w, h, pixels));
    }

    fs::path folder;
    String packs;
    Station_Scope keep_station;  // each test leaves the station as it found it
};

TEST_F(Stations_Test, PackNamesAnInstalledIdTheShippedStationOrAFolder) {
    made(packs + "/orbit", "orbit");
    const String design = made((folder / "design" / "orbit").string(), "orbit");
    write(folder / "loose" / "room_start.xml", "<room/>");
    fs::create_directories(folder / "empty");
    struct Case {
        String given;
        bool found;
        String dir;        // expected folder ("" for the shipped one)
        String complaint;  // a word the refusal must hold
    } cases[] = {
        {"orbit", true, packs + "/orbit", ""}, {design, true, design, ""},
        {design + "/", true, design, ""},      {(folder / "loose").string(), true, (folder / "loose").string(), ""},
        {shipped_station_id, true, "", ""},    {"nowhere", false, "", "neither a folder nor an installed station"},
        {"../orbit", false, "", "neither"},    {(folder / "empty").string(), false, "", "no room files"},
    };
    for (const Case& c : cases) {
        Station_Entry s;
        String problem;
        ASSERT_EQ(find_station(c.given, s, problem), c.found) << c.given << ": " << problem;
        if (!c.found) {
            EXPECT_NE(problem.find(c.complaint), String::npos) << problem;
            continue;
        }
        EXPECT_EQ(s.shipped, c.dir.empty()) << c.given;
        if (!c.dir.empty()) {
            EXPECT_EQ(s.dir, c.dir);
        }
    }
    // A folder without pack.xml plays from room_start by "in".
    Station_Entry loose;
    String problem;
    ASSERT_TRUE(find_station((folder / "loose").string(), loose, problem));
    EXPECT_FALSE(loose.has_pack);
    EXPECT_EQ(loose.start_room(), "room_start");
    EXPECT_EQ(loose.start_door(), "in");
}

TEST_F(Stations_Test, EachStationKeepsItsOwnProgressAndTheShippedOneKeepsTodaysFile) {
    const String data = (folder / "data" / "pelmora").string();
    const Station_Entry shipped = shipped_station();
    const Station_Entry orbit = station_in(made(packs + "/orbit", "orbit"));
    write(folder / "loose" / "room_start.xml", "<room/>");
    const Station_Entry loose = station_in((folder / "loose").string());
    EXPECT_EQ(station_progress_path(shipped), data + "/progress.txt");
    EXPECT_EQ(station_progress_path(orbit), data + "/stations/orbit/progress.txt");
    EXPECT_EQ(station_progress_path(loose), "");

    // A game saved in one station is none in the other, and comes back in its own.
    choose_station(orbit);
    Progress p;
    p.room = "room_start";
    p.deaths = 4;
    ASSERT_TRUE(save_progress(p));
    choose_station(shipped);
    EXPECT_EQ(load_progress().status, Progress_Status::none);
    choose_station(orbit);
    const Loaded_Progress back = load_progress();
    ASSERT_EQ(back.status, Progress_Status::found);
    EXPECT_EQ(back.progress.deaths, 4);
    // Replacing the station's files leaves its saved game where it is.
    fs::remove_all(orbit.dir);
    EXPECT_TRUE(fs::exists(data + "/stations/orbit/progress.txt"));

    // No pack.xml, no id to keep a game under: nothing is written anywhere.
    choose_station(loose);
    EXPECT_FALSE(save_progress(p));
    EXPECT_FALSE(fs::exists(folder / "loose" / "progress.txt"));
}

TEST_F(Stations_Test, ContinueGoesBackToTheStationPlayedLast) {
    const Station_Entry a = station_in(made(packs + "/aaa", "aaa"));
    const Station_Entry b = station_in(made(packs + "/bbb", "bbb"));
    EXPECT_FALSE(last_played_station());
    for (const Station_Entry* played : {&b, &a, &b}) {
        choose_station(*played);
        ASSERT_TRUE(save_progress(Progress()));
        // Written later than the one before, however coarse the clock.
        const String path = station_progress_path(*played);
        struct timespec later[2];
        clock_gettime(CLOCK_REALTIME, &later[0]);
        static long bump = 0;
        later[0].tv_sec += ++bump * 10;
        later[1] = later[0];
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        const auto last = last_played_station();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->pack.id, played->pack.id);
    }
}

TEST_F(Stations_Test, TheTemplateIsAWholeStationAndANewOneNeedsAFolderOfItsOwn) {
    // What no XML file may hold goes from the name; the rest is kept as given.
    const String dir = made((folder / "new").string(), "my-station", "Mine & <yours>\x01");
    Station_Entry s = station_in(dir);
    ASSERT_TRUE(s.problem.empty()) << s.problem;
    EXPECT_EQ(s.pack.name, "Mine & <yours>");
    EXPECT_EQ(station_in(made((folder / "blank").string(), "blank", "\x02 ")).pack.name, "My station");
    // The template beside it is the one new rooms start from, not a room of its own.
    EXPECT_EQ(station_room_count(s), 1);
    EXPECT_TRUE(fs::exists(dir + "/template.xml"));
    // In every language it passes the checker as it is (its texts fit the
    // panel), its first room lets the player out, and its terminal names the
    // editor by its action, shown as the player's own key.
    // The pseudo language, for trying layouts, writes its texts in English.
    const String before = Varno::current_language();
    std::vector<String> codes = {Varno::pseudo_language};
    for (const Varno::Language& language : Varno::languages()) codes.push_back(language.code);
    for (const String& code : codes) {
        const bool english = code == "en" || code == Varno::pseudo_language;
        Varno::set_language(code);
        const String here = made((folder / ("in-" + code)).string(), "my-station");
        const Varno::File_Ops::Player_Folders_Off off;
        Station checked;
        const auto problems = check_rooms(here, checked, s.start_room(), s.start_door());
        for (const auto& p : problems) ADD_FAILURE() << code << ": " << p.file << ": " << p.text;
        ASSERT_NE(checked.find("room_start"), nullptr) << code;
        const Room& room = *checked.find("room_start")->room;
        EXPECT_TRUE(room.ends_game());
        String message;
        for (const auto& e : room.get_entities())
            if (const auto* terminal = dynamic_cast<const Terminal*>(e.get())) message = terminal->get_message();
        EXPECT_NE(message.find("[editor]"), String::npos) << code << ": " << message;
        EXPECT_EQ(message == "A new station of your own. [editor] edits this room.", english)
            << code << ": " << message;
        EXPECT_EQ(room.room_property("title", "") == "The first room", english) << code;
        Controls rebound = default_controls();
        rebind_key(rebound, rebound.index_of(Action::editor_toggle), SDLK_F7);
        EXPECT_NE(fill_in_controls(message, default_controls()).find("F2"), String::npos) << message;
        EXPECT_NE(fill_in_controls(message, rebound).find("F7"), String::npos) << message;
    }
    Varno::set_language(before);
    // Never over anything: a folder with files, a file, a link, a bad id.
    write(folder / "full" / "notes.txt", "mine");
    write(folder / "plain", "x");
    fs::create_symlink(folder / "new", folder / "link");
    for (const auto& [where, id] : {std::pair<String, String>((folder / "full").string(), "ok"),
                                    std::pair<String, String>((folder / "plain").string(), "ok"),
                                    std::pair<String, String>((folder / "link").string(), "ok"),
                                    std::pair<String, String>((folder / "fresh").string(), "Bad Id")}) {
        String problem;
        EXPECT_FALSE(make_station(where, id, "x", problem)) << where;
        EXPECT_FALSE(problem.empty());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "full"), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(folder / "fresh"));
    EXPECT_EQ(free_station_id(), "my-station");
    made(packs + "/my-station", "my-station");
    EXPECT_EQ(free_station_id(), "my-station-2");

    // A packs folder that is a link is refused by name, as an import refuses
    // it, however the new station's folder is spelled; nothing is made where
    // the link points.
    fs::remove_all(packs);
    fs::create_directories(folder / "elsewhere");
    fs::create_symlink(folder / "elsewhere", packs);
    for (const String& where : {packs + "/my-station", packs + "/./deep/../my-station"}) {
        String problem;
        EXPECT_FALSE(make_station(where, "my-station", "x", problem)) << where;
        EXPECT_NE(problem.find(packs + " is a symbolic link"), String::npos) << problem;
    }
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
}

TEST_F(Stations_Test, ANewGameStartsAtTheStationsOwnStart) {
    const String dir = made(packs + "/orbit", "orbit");
    // Its start named otherwise than the game's own.
    fs::rename(dir + "/room_start.xml", dir + "/dock.xml");
    String text;
    {
        std::ifstream in(dir + "/pack.xml");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    text.replace(text.find("<start_room>room_start"), 22, "<start_room>dock");
    write(dir + "/pack.xml", text);
    choose_station(station_in(dir));
    auto game = std::make_shared<Play_State>();
    game->keep_no_progress();
    Varno::get_Game().push_state(game);
    ASSERT_TRUE(game->get_room());
    EXPECT_EQ(game->get_room()->get_name(), "dock");
    Varno::get_Game().clear_states();
}

TEST_F(Stations_Test, TheStationsScreenNamesAPackFileItCannotUse) {
    made(packs + "/good", "good", "Good Station");
    write(fs::path(packs) / "broken" / "pack.xml", "<pack><id>broken");
    write(fs::path(packs) / "broken" / "room_start.xml", "<room/>");
    write(fs::path(packs) / "other-name" / "pack.xml",
          "<pack><id>elsewhere</id><name>N</name><author>A</author><version>1</version>"
          "<start_room>room_start</start_room><start_door>in</start_door></pack>");
    write(fs::path(packs) / ".import-abc" / "pack.xml", "half an import");
    auto screen = std::make_shared<Stations_Screen>();
    const auto& list = screen->get_stations();
    ASSERT_EQ(list.size(), 4u);  // the shipped one, then by folder; the half import is none
    EXPECT_TRUE(list[0].shipped);
    EXPECT_NE(screen->row_text(1).find("broken/pack.xml is not XML"), String::npos) << screen->row_text(1);
    EXPECT_NE(screen->row_text(2).find("Good Station"), String::npos);
    EXPECT_NE(screen->row_text(2).find("1 room"), String::npos);
    EXPECT_NE(screen->row_text(2).find("Not started"), String::npos);
    EXPECT_NE(screen->row_text(3).find("its id is \"elsewhere\""), String::npos) << screen->row_text(3);

    // A broken one is refused with the file named; a good one is chosen.
    screen->choose(1);
    // On one line above the list, the path from the player's data folder on.
    EXPECT_NE(screen->get_notice().find("Cannot be played: packs/broken/pack.xml"), String::npos)
        << screen->get_notice();
    const Varno::Font& font = Varno::get_Fonts()["multitude_native"];
    EXPECT_LE(font.get_text_width(screen->get_notice()), 720.0f);
    EXPECT_TRUE(current_station().shipped);
    screen->choose(2);
    EXPECT_EQ(current_station().pack.id, "good");
    EXPECT_EQ(Varno::File_Ops::rooms_write_dir(), packs + "/good");
}

TEST_F(Stations_Test, AProgressThatCannotBeReadIsSaidOnItsRow) {
    const Station_Entry s = station_in(made(packs + "/orbit", "orbit"));
    EXPECT_EQ(station_progress_line(s, 3), "Not started");
    write(station_progress_path(s),
          "room room_start\ndoor in\nseen room_start\nseen room_02\ndisk room_02\nseconds 65\n");
    EXPECT_EQ(station_progress_line(s, 3), "Going on: rooms seen 2 of 3, disks 1, 1 min 05 s");
    write(station_progress_path(s), "room ../../etc\n");
    EXPECT_NE(station_progress_line(s, 3).find("cannot be read: " + station_progress_path(s)), String::npos);
    // Only looked at: the file is moved aside when the station is played, not here.
    EXPECT_TRUE(fs::exists(station_progress_path(s)));
}

TEST_F(Stations_Test, AStationsOwnPictureIsDrawnAndOneItCannotUseFallsBackToItsFirstRoom) {
    const String dir = made(packs + "/orbit", "orbit");
    const fs::path picture = fs::path(dir) / Station_Preview::file_name;
    const auto cut_short = [&] {
        write_picture(picture, 64, 64);
        fs::resize_file(picture, fs::file_size(picture) / 2);
    };
    const auto too_many_bytes = [&] {
        std::ofstream(picture).put('x');
        fs::resize_file(picture, Station_Preview::max_bytes + 1);  // sparse: costs nothing
    };
    const struct {
        const char* what;
        std::function<void()> make;
        const char* checker_says;  // null: nothing to say
    } cases[] = {
        {"no picture", [] {}, nullptr},
        {"a square picture", [&] { write_picture(picture, 32, 32); }, nullptr},
        {"a picture cut short", cut_short, "cannot be shown"},
        {"no PNG at all", [&] { write(picture, "GIF89a and so on"); }, "cannot be shown"},
        {"a picture too wide", [&] { write_picture(picture, Station_Preview::max_side + 1, 2); }, "larger than 1024"},
        {"a file too large", too_many_bytes, "more than the 4194304"},
        {"a folder of that name", [&] { fs::create_directories(picture); }, "is a folder"},
    };
    for (const auto& c : cases) {
        fs::remove_all(picture);
        c.make();
        Varno::Headless::clear_warnings();
        auto screen = std::make_shared<Stations_Screen>();
        Varno::get_Game().push_state(screen);
        Varno::Headless::clear_draws();
        Varno::Headless::run_frame();
        ASSERT_EQ(screen->get_stations().at(1).dir, dir);
        const String texture = screen->preview_texture(1);
        const bool good = String(c.what) == "a square picture";
        EXPECT_EQ(!texture.empty(), good) << c.what;
        // The row's own quads: the picture, whole and square, or the room's cells.
        // (The shipped station's row above shows its first room as well.)
        int picture_quads = 0;
        std::set<float> room_views;
        for (const Varno::Draw_Record& d : Varno::Headless::draws()) {
            if (!texture.empty() && d.texture.str() == texture) {
                ++picture_quads;
                EXPECT_NEAR(d.corners[2].x - d.corners[0].x, d.corners[2].y - d.corners[0].y, 0.01f) << c.what;
            } else if (!d.texture.str().empty() && d.viewport.width() < 400) {
                room_views.insert(d.viewport.upper_left().y);  // drawn in a room view's small viewport
            }
        }
        EXPECT_EQ(picture_quads, good ? 1 : 0) << c.what;
        EXPECT_EQ(room_views.size(), good ? 1u : 2u) << c.what;
        // Nothing alarming on the screen; the room checker names the file.
        EXPECT_EQ(screen->row_text(1).find("picture"), String::npos) << screen->row_text(1);
        EXPECT_EQ(screen->get_notice(), "");
        EXPECT_TRUE(Varno::Headless::warnings().empty()) << c.what << ": " << Varno::Headless::warnings().front();
        Station station;
        const std::vector<Room_Problem> problems = check_rooms(dir, station, "room_start", "in");
        if (!c.checker_says) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front().file << ": " << problems.front().text;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_EQ(problems[0].file, picture.string());
            EXPECT_NE(problems[0].text.find(c.checker_says), String::npos) << c.what << ": " << problems[0].text;
        }
        Varno::get_Game().clear_states();
        screen.reset();
        // The screen's picture goes with it.
        if (good) {
            EXPECT_TRUE(Varno::get_Textures()[texture].is_placeholder());
        }
    }
}

TEST(Station_Preview, ShrinkingWeighsColoursByTheirAlpha) {
    // Opaque red pixels beside clear black ones, two by two.
    Varno::Png_Picture p;
    p.width = p.height = 4;
    for (int i = 0; i < 16; ++i) {
        const bool red = (i % 2) == 0;
        p.rgba.insert(p.rgba.end(), {(unsigned char)(red ? 255 : 0), 0, 0, (unsigned char)(red ? 255 : 0)});
    }
    const Varno::Png_Picture small = Station_Preview::shrunk_for(p, 1, 1);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(small.rgba[std::size_t(i) * 4], 255) << "clear pixels lent their black";
        EXPECT_EQ(small.rgba[std::size_t(i) * 4 + 3], 128);
    }
    // Already small enough: left as it is.
    EXPECT_EQ(Station_Preview::shrunk_for(p, 2, 2).width, 4);
}

}  // namespace
