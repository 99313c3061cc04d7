// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen run headless: its layout, the fade-in read back from the
// recorded fade quad, the credits, the pointer and the ignored keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <unistd.h>

#include "engine/core/command_line.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/ui/notice.h"
#include "engine/audio/sound.h"
#include "engine/ui/text_button.h"
#include "engine/platform/window.h"
#include "game/assists_screen.h"
#include "game/bootstrap.h"
#include "game/controls_screen.h"
#include "game/ending_state.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "game/title_screen.h"
#include "tests/sdl_events.h"
#include "tests/world/world_fixture.h"
#include "world/room.h"

namespace {

using Varno::Draw_Record;
using Varno::Point2f;
using Varno::Point2i;
namespace Headless = Varno::Headless;

// Only there to cover the title and pop off it, as a game does.
class Stand_In_Game : public Varno::Gamestate_Base {};

class Title_Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Progress and settings of these tests stay in a folder of their own.
        folder = std::filesystem::temp_directory_path() / ("pelmora-title-" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id would bring its old progress along,
        // so it goes first.
        std::filesystem::remove_all(folder);
        // Both variables must be set before open below, because the title decides from the saved
        // progress whether to offer Continue.
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        // Three rooms the size of the view joined left to right, the first
        // with a disk on the way: games here never read the station's rooms.
        old_dir = std::filesystem::current_path();
        std::filesystem::create_directories(folder / "play" / "rooms");
        // Rooms are looked up in "rooms" under the working directory, so the process moves into
        // the play folder; old_dir lets TearDown move back.
        std::filesystem::current_path(folder / "play");
        // An empty target leaves both target flags out, which makes a door that can be arrived at
        // but leads nowhere. With y 9 and height 2 it fills rows 9 and 10, down to the floor in
        // row 11.
        const auto door = [](int x, const char* name, const char* target) {
            std::vector<std::pair<Varno::String, Varno::String>> flags = {{"door_name", name}, {"height", "2"}};
            if (*target) flags.push_back({"target_room", target}), flags.push_back({"target_door", "in"});
            return entity_xml("door", x, 9, flags);
        };
        // Every room gets a door "in" in column 0, the one that the east doors name as their
        // target. The stream is a temporary, so the file is closed and complete when the statement
        // ends.
        const auto write = [&](const char* name, const Varno::String& entities) {
            auto rows = grid(21, 12);
            rows[11] = Varno::String(21, '_');
            std::ofstream(folder / "play" / "rooms" / (Varno::String(name) + ".xml"))
                << room_xml(rows, door(0, "in", "") + entities, "<name>" + Varno::String(name) + "</name>");
        };
        // The disk is in row 10, just above the floor between the two doors, so a player walking
        // right passes through it without jumping.
        write("room_start", door(20, "east", "room_01") + entity_xml("disk", 7, 10));
        write("room_01", door(20, "east", "room_02"));
        write("room_02", "");
        write("template", "");
        open(Headless::default_window_size);
    }
    void TearDown() override {
        // The order matters at the end: the working directory must leave the folder before the
        // folder is removed. game_finished is a global and would otherwise carry over into the
        // next test.
        Headless::reset();
        game_finished = false;
        std::filesystem::current_path(old_dir);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path old_dir;

    // The window point of a point of the 800 x 600 virtual window.
    static Point2i window_point(float vx, float vy) {
        const Point2i window = Varno::Window::g_screen_size;
        const float scale = std::min(float(window.x) / 800, float(window.y) / 600);
        return {int((float(window.x) - 800 * scale) / 2 + vx * scale),
                int((float(window.y) - 600 * scale) / 2 + vy * scale)};
    }

    // Takes virtual coordinates. Press and release go into the same frame, and its 0.05 s is
    // longer than one 0.03 s logic step, so at least one step follows the click.
    void click(float vx, float vy) {
        const Point2i at = window_point(vx, vy);
        Headless::inject_event(mouse_button_event(at.x, at.y, true));
        Headless::inject_event(mouse_button_event(at.x, at.y, false));
        frame_after(0.05f);
    }

    void tap(Varno::Key key) {
        Headless::inject_event(key_event(key, true));
        Headless::inject_event(key_event(key, false));
        frame_after(0.05f);
    }

    std::filesystem::path folder;

    void open(const Point2i& window) {
        Headless::enable(window);
        Headless::reset();
        Varno::clear_played_sounds();
        game_finished = false;
        title = std::make_shared<Title_Screen>();
        Varno::get_Game().push_state(title);
    }

    // Moves logic time on and draws one frame; the draws are that frame's.
    void frame_after(float seconds) {
        // The clock moves first so that the frame sees the new time. Clearing drops the earlier
        // records, so a Draw_Record pointer must not be kept across a call.
        Headless::advance_clock(seconds);
        Headless::clear_draws();
        Headless::run_frame();
    }

    // The frame's last untextured black quad over the whole window.
    static const Draw_Record* fade_quad() {
        const Point2i window = Varno::Window::g_screen_size;
        const Draw_Record* found = nullptr;
        for (const Draw_Record& d : Headless::draws()) {
            // Alpha is left out of the match, since it is the value that fade_alpha wants to read.
            // Corner 0 is the upper left and corner 2 the one opposite, compared to within half a
            // pixel.
            const bool black = d.color.r == 0 && d.color.g == 0 && d.color.b == 0;
            if (d.texture.empty() && d.text.empty() && black && d.corners[0] == Point2f(0, 0) &&
                std::abs(d.corners[2].x - float(window.x)) < 0.5f && std::abs(d.corners[2].y - float(window.y)) < 0.5f)
                found = &d;
        }
        return found;
    }

    // A clear fade is not drawn at all: no quad reads as alpha 0.
    static float fade_alpha() {
        const Draw_Record* quad = fade_quad();
        return quad ? quad->color.a : 0;
    }

    // The right-most pixel of the text lines that contain `needle`, or -1.
    static float text_right_edge(const Varno::String& needle) {
        // With several matching lines the one reaching furthest right counts. The -1 doubles as
        // "not found", which drawn relies on.
        float right = -1;
        for (const Draw_Record& d : Headless::draws())
            if (!d.text.empty() && d.text.find(needle) != Varno::String::npos)
                for (const Point2f& c : d.corners) right = std::max(right, c.x);
        return right;
    }

    // Text that lies wholly left of the window counts as not drawn, because its right edge is
    // below zero.
    static bool drawn(const Varno::String& needle) { return text_right_edge(needle) >= 0; }

    // Counts since the last clear_played_sounds, not since the last frame; a test that wants only
    // later sounds clears them first.
    static int times_played(const Varno::String& name) {
        return int(std::count_if(Varno::played_sounds().begin(), Varno::played_sounds().end(),
                                 [&](const Varno::Played_Sound& s) { return s.name == name; }));
    }

    // Matches the whole label, not a part of it, and gives nullptr when no button has it. The
    // result belongs to the title's widget list and is good only as long as that title.
    Varno::Text_Button* button(const Varno::String& text) {
        for (Varno::Widget* w : title->get_widgets().get_widgets())
            if (auto* b = dynamic_cast<Varno::Text_Button*>(w); b && b->get_text() == text) return b;
        return nullptr;
    }

    std::shared_ptr<Title_Screen> title;
};

TEST_F(Title_Test, ButtonsStandInAColumnWithContinueFirstWhenThereIsProgress) {
    struct Place {
        Point2f upper_left, lower_right;
    };
    // In lending order, which is the order the keys walk; no instructions.
    // Controls and Assists share a row, as the two volumes do.
    const Place without[] = {{{0, -30}, {800, 112}},   {{200, 120}, {600, 220}}, {{200, 228}, {600, 272}},
                             {{200, 278}, {395, 322}}, {{405, 278}, {600, 322}}, {{200, 328}, {600, 372}},
                             {{200, 378}, {395, 422}}, {{405, 378}, {600, 422}}, {{200, 428}, {600, 472}}};
    const Place with[] = {{{0, -30}, {800, 112}},   {{200, 120}, {600, 220}}, {{200, 228}, {600, 272}},
                          {{200, 278}, {600, 322}}, {{200, 328}, {395, 372}}, {{405, 328}, {600, 372}},
                          {{200, 378}, {600, 422}}, {{200, 428}, {395, 472}}, {{405, 428}, {600, 472}},
                          {{200, 478}, {600, 522}}};
    for (const bool progress : {false, true}) {
        if (progress) {
            ASSERT_TRUE(save_progress(Progress()));
            open(Headless::default_window_size);
        }
        const auto& widgets = title->get_widgets().get_widgets();
        const Place* expected = progress ? with : without;
        ASSERT_EQ(widgets.size(), progress ? std::size(with) : std::size(without));
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_EQ(widgets[i]->get_upper_left(), expected[i].upper_left) << "widget " << i << " " << progress;
            EXPECT_EQ(widgets[i]->get_lower_right(), expected[i].lower_right) << "widget " << i << " " << progress;
        }
        EXPECT_EQ(title->offers_continue(), progress);
        // Where a replay clicks: the middle of Play, under Continue when there is one.
        const Point2i spot = title->play_button_spot(), play = window_point(400, progress ? 250 : 170);
        EXPECT_NEAR(spot.x, play.x, 1) << progress;
        EXPECT_NEAR(spot.y, play.y, 1) << progress;
        // The pointer starts over the first button.
        EXPECT_TRUE(widgets[1]->is_hovered());
        EXPECT_EQ(button("Instructions"), nullptr);
    }
    const auto* name = dynamic_cast<const Varno::Text_Box*>(title->get_widgets().get_widgets()[0]);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->get_justification(), 0);  // against the left of its box

    // The drawn name stands in the text's place, and the text is not doubled.
    frame_after(6);
    const Varno::Draw_Record* logo = nullptr;
    for (const auto& d : Headless::draws())
        if (d.texture == "logo") logo = &d;
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(logo->corners[0].x, window_point(0, 0).x, 1);
    EXPECT_EQ(name->get_color().a, 0);
    // The station turns over the planet, behind the buttons.
    std::size_t station = 0, play = 0;
    const auto& draws = Headless::draws();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].texture == "station") station = i;
        if (draws[i].text == "Play" && play == 0) play = i;
    }
    EXPECT_GT(station, 0u);
    EXPECT_LT(station, play);
}

TEST_F(Title_Test, ContinueGoesOnWhereTheProgressSaysAndPlayStartsAfresh) {
    Progress saved;
    // The room differs from the one a new game starts in, so arriving there proves that the
    // progress was used. The collected list holds names of rooms, not of disks.
    saved.room = "room_02";
    saved.door = "in";
    saved.collected = {"room_start"};
    saved.seconds_played = 60;
    saved.deaths = 3;
    ASSERT_TRUE(save_progress(saved));
    open(Headless::default_window_size);
    ASSERT_TRUE(title->offers_continue());

    // At height 170 lies the first button, which is Continue because the title was opened after
    // the save.
    click(400, 170);
    auto game = std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->get_room(), nullptr);
    EXPECT_EQ(game->get_room()->get_name(), "room_02");
    EXPECT_EQ(game->get_collected(), saved.collected);
    EXPECT_EQ(game->get_deaths(), 3);
    // At least 60 and not exactly 60, as the frame that handles the click may already add playing
    // time.
    EXPECT_GE(game->get_seconds_played(), 60.0f);
    Varno::get_Game().pop_state();
    frame_after(0.05f);

    // Play: a new game, and the old progress only goes once it is in its room.
    click(400, 250);
    game = std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->get_room()->get_name(), "room_start");
    EXPECT_TRUE(game->get_collected().empty());
    // The file is read back from disk without a further frame, so the new game must have replaced
    // the old progress by the end of the click's frame. A file merely removed would fail the
    // status check.
    const Loaded_Progress now = load_progress();
    ASSERT_EQ(now.status, Progress_Status::found);
    EXPECT_EQ(now.progress.room, "room_start");
    EXPECT_TRUE(now.progress.collected.empty());
}

// The text of the title's frame that holds `needle`, or "".
static std::string drawn_text_with(const std::string& needle) {
    for (const Draw_Record& d : Headless::draws())
        if (d.text.find(needle) != std::string::npos) return d.text;
    return "";
}

TEST_F(Title_Test, UnreadableProgressIsKeptUnderAFreshNumberedNameAndSaidOnTheTitle) {
    const std::string path = progress_path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A folder already at the first name is neither replaced nor emptied.
    std::filesystem::create_directories(path + ".broken/inside");
    const char* bad[] = {"room ../../etc/passwd\ndoor in\n", "room room_02\n", "\x01\x02 garbage\n",
                         "room room_02\ndoor in\ndeaths lots\n", "room \"room_02\ndoor in\n"};
    int number = 2;
    for (const char* text : bad) {
        std::ofstream(path) << text;
        Headless::clear_warnings();
        open(Headless::default_window_size);
        EXPECT_FALSE(title->offers_continue()) << text;
        ASSERT_FALSE(Headless::warnings().empty()) << text;
        EXPECT_NE(Headless::warnings().back().find(path), std::string::npos) << text;
        const std::string aside = path + ".broken-" + std::to_string(number++);
        std::ifstream kept(aside);
        const std::string back((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, text);
        EXPECT_FALSE(std::filesystem::exists(path)) << text;
        // The title says where it went, on screen.
        EXPECT_NE(title->get_progress_note().find(std::filesystem::path(aside).filename().string()), std::string::npos)
            << title->get_progress_note();
        frame_after(0.05f);
        EXPECT_NE(drawn_text_with("cannot be read"), "") << text;
    }
    EXPECT_TRUE(std::filesystem::exists(path + ".broken/inside"));
}

TEST_F(Title_Test, ProgressNamingWhatIsNotHereStaysAndContinueGoesOnFromTheNearestPlace) {
    const std::string path = progress_path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    struct Case {
        const char* text;
        const char* room;  // where Continue arrives
        const char* note;  // what the title says
    } cases[] = {
        // A room of another project folder: the station's start, disks kept.
        {"room room_gone\ndoor in\ndisk room_start\nseconds 9\ndeaths 4\n", "room_start", "room_gone"},
        // The room is here, its door is not: the room's start (its first door).
        {"room room_01\ndoor nowhere\ndisk room_start\nseconds 9\ndeaths 4\n", "room_01", "nowhere"},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << c.text;
        open(Headless::default_window_size);
        ASSERT_TRUE(title->offers_continue()) << c.text;
        EXPECT_NE(title->get_progress_note().find(c.note), std::string::npos) << title->get_progress_note();
        frame_after(0.05f);
        EXPECT_NE(drawn_text_with(c.note), "") << c.text;
        // Untouched until the player chooses.
        std::ifstream before(path);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>()), c.text);
        EXPECT_FALSE(std::filesystem::exists(path + ".broken"));

        click(400, 170);
        const auto game = std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top());
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->get_room(), nullptr);
        EXPECT_EQ(game->get_room()->get_name(), c.room);
        EXPECT_EQ(game->get_collected(), std::vector<Varno::String>{"room_start"});
        EXPECT_EQ(game->get_deaths(), 4);
        ASSERT_NE(game->get_player(), nullptr);
        // The first door of both rooms is "in" at x 0: the player comes out beside it.
        EXPECT_LT(game->get_player()->get_position().x, 3.0f);
        Headless::reset();
    }
}

TEST_F(Title_Test, ProgressWriteFailuresAreShownWithTheirReason) {
    const std::string path = progress_path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::create_symlink(folder / "elsewhere.txt", path);
    Headless::clear_warnings();
    EXPECT_FALSE(save_progress(Progress()));
    EXPECT_NE(Varno::current_notice().find("symbolic link"), std::string::npos) << Varno::current_notice();
    EXPECT_EQ(Varno::current_notice().find("Too many levels"), std::string::npos) << Varno::current_notice();
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.txt"));
    std::filesystem::remove(path);
    // A folder that cannot be written: the system's own reason.
    if (geteuid() != 0) {
        std::filesystem::permissions(std::filesystem::path(path).parent_path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(save_progress(Progress()));
        EXPECT_NE(Varno::current_notice().find("Permission denied"), std::string::npos) << Varno::current_notice();
        std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_all);
    }
}

TEST_F(Title_Test, KeyboardAndPadWalkTheButtonsWithTheFocusShown) {
    // Keys that are no menu keys do nothing, Escape included.
    for (Varno::Key key : {SDLK_ESCAPE, SDLK_d, SDLK_F1}) {
        tap(key);
        EXPECT_EQ(Varno::get_Game().top(), title) << "key " << int(key);
    }
    const auto& widgets = title->get_widgets().get_widgets();
    // From Play (under the pointer) Tab and Down go on; the focus moves with
    // them and the pointer's light goes.
    tap(SDLK_TAB);
    EXPECT_TRUE(widgets[2]->is_chosen());
    EXPECT_FALSE(widgets[1]->is_hovered());
    EXPECT_EQ(widgets[2]->get_look(), Varno::Widget_Look::hovered);
    tap(SDLK_DOWN);
    EXPECT_TRUE(widgets[3]->is_chosen());
    tap(SDLK_UP);
    tap(SDLK_UP);
    EXPECT_TRUE(widgets[1]->is_chosen());
    tap(SDLK_RETURN);
    EXPECT_NE(std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top()), nullptr);
    Varno::get_Game().pop_state();
    frame_after(0.05f);

    // The pad: the stick down then up, the d-pad, then A.
    open(Headless::default_window_size);
    Headless::inject_event(axis_event(1, 30000));
    Headless::inject_event(axis_event(1, 0));
    Headless::inject_event(axis_event(1, -30000));
    frame_after(0.05f);
    EXPECT_TRUE(title->get_widgets().get_widgets()[1]->is_chosen());
    SDL_Event hat{};
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.type = SDL_JOYHATMOTION;
    hat.jhat.value = SDL_HAT_DOWN;
    Headless::inject_event(hat);
    frame_after(0.05f);
    EXPECT_TRUE(title->get_widgets().get_widgets()[2]->is_chosen());
    hat.jhat.value = SDL_HAT_UP;
    Headless::inject_event(hat);
    Headless::inject_event(pad_button_event(0, true));
    Headless::inject_event(pad_button_event(0, false));
    frame_after(0.05f);
    EXPECT_NE(std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top()), nullptr);
}

// Up and down keep to a column where a row has two buttons, and come out of
// a wide button in the column they went in by; left and right go along the
// row, except on a volume, which they step.
TEST_F(Title_Test, UpAndDownKeepToAColumnAndLeftAndRightGoAlongTheRow) {
    const float left = 200, right = 405;
    const struct {
        Varno::Key key;
        int presses;
        Point2f lands_on;
    } moves[] = {
        {SDLK_DOWN, 2, {left, 278}},    // from Play under the pointer, through Stations to Controls
        {SDLK_RIGHT, 1, {right, 278}},  // Assists
        {SDLK_DOWN, 2, {right, 378}},   // through Video settings to Music
        {SDLK_RIGHT, 1, {right, 378}},  // a volume steps, the choice stays
        {SDLK_DOWN, 1, {left, 428}},    // Quit
        {SDLK_DOWN, 3, {right, 278}},   // round through Play and Stations, still on the right: Assists
        {SDLK_LEFT, 1, {left, 278}},    // Controls
        {SDLK_UP, 3, {left, 428}},      // through Stations and Play, round to the bottom: Quit
        {SDLK_UP, 1, {left, 378}},      // Effects
        {SDLK_UP, 1, {left, 328}},      // Video settings
        {SDLK_LEFT, 1, {right, 278}},   // a row of one: the button before, Assists
    };
    for (const auto& m : moves) {
        for (int i = 0; i < m.presses; ++i) tap(m.key);
        const Varno::Widget* chosen = title->get_widgets().get_chosen();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->get_upper_left(), m.lands_on) << SDL_GetKeyName(m.key) << " x" << m.presses;
    }
}

// Every screen the title opens is reached with the d-pad and A, and left
// with B, back on the title: a pad player is never stuck in one.
TEST_F(Title_Test, APadReachesAndLeavesEveryScreenOfTheTitle) {
    const auto press = [&](int button) {
        Headless::inject_event(pad_button_event(button, true));
        Headless::inject_event(pad_button_event(button, false));
        frame_after(0.05f);
    };
    const auto chosen_text = [&] {
        const auto* button = dynamic_cast<const Varno::Text_Button*>(title->get_widgets().get_chosen());
        return button ? button->get_text() : Varno::String();
    };
    // As start-up does: the engine's Controls and Assists buttons open the game's screens.
    register_controls_screen();
    register_assists_screen();
    frame_after(0.05f);
    for (const char* label : {"Stations", "Video settings", "Controls", "Assists"}) {
        // Down the column; a row of two is looked along to its right end and back.
        for (int i = 0; i < 12 && chosen_text() != label; ++i)
            for (const Uint8 way : {SDL_HAT_DOWN, SDL_HAT_RIGHT, SDL_HAT_LEFT}) {
                if (way != SDL_HAT_DOWN && chosen_text() == label) break;
                SDL_Event e{};
                e.type = e.jhat.type = SDL_JOYHATMOTION;
                e.jhat.value = way;
                Headless::inject_event(e);
                frame_after(0.05f);
            }
        ASSERT_EQ(chosen_text(), label) << "the d-pad never reached " << label;
        press(0);
        EXPECT_NE(Varno::get_Game().top(), title) << "A did not open " << label;
        press(1);
        EXPECT_EQ(Varno::get_Game().top(), title) << "B did not leave " << label;
    }
}

// A whole round with the pad alone, through the real title, play state and
// pause menu: A on Play, the stick walks through two doors (the disk on the
// way), Start, up to Quit, A; then the title again offers Continue, and A
// goes back to the third room with the disk.
TEST_F(Title_Test, APadAloneStartsWalksQuitsAndContinues) {
    const auto press = [&](int button) {
        Headless::inject_event(pad_button_event(button, true));
        Headless::inject_event(pad_button_event(button, false));
        frame_after(0.05f);
    };
    const auto hat = [&](Uint8 value) {
        SDL_Event e{};
        e.type = e.jhat.type = SDL_JOYHATMOTION;
        e.jhat.value = value;
        Headless::inject_event(e);
        frame_after(0.05f);
    };

    open(Headless::default_window_size);
    press(0);
    auto game = std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top());
    ASSERT_NE(game, nullptr);
    Headless::inject_event(axis_event(0, 32767));
    for (int i = 0; i < 400 && game->get_room()->get_name() != "room_02"; ++i) frame_after(0.09f);
    Headless::inject_event(axis_event(0, 0));
    frame_after(0.05f);
    ASSERT_EQ(game->get_room()->get_name(), "room_02");
    EXPECT_EQ(game->get_collected(), std::vector<Varno::String>{"room_start"});
    press(7);         // Start: the pause menu, Resume chosen
    hat(SDL_HAT_UP);  // round to Quit
    press(0);
    ASSERT_TRUE(Varno::get_Game().is_quitting());
    Varno::get_Game().clear_states();  // what the frame loop does on quitting
    game.reset();

    open(Headless::default_window_size);
    ASSERT_TRUE(title->offers_continue());
    press(0);
    game = std::dynamic_pointer_cast<Play_State>(Varno::get_Game().top());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->get_room()->get_name(), "room_02");
    EXPECT_EQ(game->get_collected(), std::vector<Varno::String>{"room_start"});
}

TEST_F(Title_Test, SettingsScreensHideTheButtonsBehindAndTheirLabelsFit) {
    // Runs past the five seconds of the fade-in, so the draws looked at later are free of it.
    frame_after(6);
    // The pointers lead into the current frame's draws and go stale with the next frame_after, so
    // the list is built anew where it is needed.
    const auto texts = [] {
        std::vector<const Draw_Record*> found;
        for (const Draw_Record& d : Headless::draws())
            if (!d.text.empty()) found.push_back(&d);
        return found;
    };
    // Sets a size whose button the checks can name. In this window the virtual span 250 to 550 is
    // 460 to 820 in pixels.
    Varno::get_Window().set_video_mode(1280, 720, false);
    Varno::get_Game().push_state(std::make_shared<Varno::Video_Settings_State>());
    frame_after(0.05f);
    bool stars = false;
    for (const Draw_Record& d : Headless::draws()) stars = stars || d.texture == "stars";
    EXPECT_TRUE(stars);  // the title's sky stays behind
    bool marked = false;
    for (const Draw_Record* d : texts()) {
        for (const char* title_label : {"Play", "Controls", "Quit", "Effects", "Developed by:"})
            EXPECT_EQ(d->text.find(title_label), Varno::String::npos) << "the title's " << d->text << " shows through";
        // The size buttons span 250 to 550 of the virtual window (drawn
        // in window pixels); the current one is marked.
        if (d->text.find(" x ") != Varno::String::npos) {
            EXPECT_GE(d->corners[0].x, float(window_point(250, 0).x)) << d->text;
            EXPECT_LE(d->corners[2].x, float(window_point(550, 0).x)) << d->text;
            marked = marked || d->text == "> 1280 x 720 <";
        }
    }
    // Also guards the loop above, which would pass without checking a single size label if none
    // were drawn.
    EXPECT_TRUE(marked);
}

TEST_F(Title_Test, ButtonsShareTheTitleLookOverTheStarField) {
    using Varno::Color;
    using Varno::Widget_Look;
    const auto& widgets = title->get_widgets().get_widgets();
    ASSERT_EQ(widgets.size(), 9u);
    const auto* look = dynamic_cast<const Varno::Widget_Renderer_Tricolor*>(widgets[1]->get_Renderer());
    ASSERT_NE(look, nullptr);
    for (std::size_t i = 2; i < widgets.size(); ++i) EXPECT_EQ(widgets[i]->get_Renderer(), look) << "widget " << i;
    const struct {
        Widget_Look look;
        Color fill, border;
    } colours[] = {{Widget_Look::normal, Color(0, 0, 0, 0), Color(0.3f, 1, 1, 1)},
                   {Widget_Look::hovered, Color(0.15f, 1, 1, 1), Color(1, 1, 1, 1)},
                   {Widget_Look::pressed, Color(1, 0, 0.5f, 0), Color(1, 1, 1, 1)}};
    for (const auto& c : colours) {
        EXPECT_EQ(look->fill(c.look), c.fill) << int(c.look);
        EXPECT_EQ(look->border(c.look), c.border) << int(c.look);
    }

    // The stars come first, so everything else is drawn over them.
    frame_after(6);
    const auto& draws = Headless::draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().texture, "stars");
}

TEST_F(Title_Test, FadesInFromBlackOverFiveSecondsOfLogicTime) {
    // Steps run in whole 0.03 s, one step behind the clock.
    constexpr float tolerance = 0.02f;
    struct Case {
        float clock, alpha;
    };
    // The fade is linear, alpha = 1 - t / 5, so 2.5 s gives 0.5; the case at 9 s checks that it
    // stays clear. One step of 0.03 s changes alpha by 0.006, so the tolerance leaves room for
    // about three steps.
    const Case cases[] = {{0, 1}, {2.5f, 0.5f}, {5, 0}, {9, 0}};
    float now = 0;
    for (const Case& c : cases) {
        // Clock times in the table are totals, so only the difference is added: 0, 2.5, 2.5 and 4
        // seconds.
        frame_after(c.clock - now);
        now = c.clock;
        EXPECT_NEAR(fade_alpha(), c.alpha, tolerance) << "at " << c.clock << " s";
    }
}

TEST_F(Title_Test, CoveredTitleNeitherFadesNorTurns) {
    frame_after(1);
    const float before = title->get_time_processed();
    Varno::get_Game().push_state(std::make_shared<Stand_In_Game>());
    frame_after(10);
    Varno::get_Game().pop_state();
    frame_after(0);
    // Ten covered seconds may add nothing; the limit is just above one 0.03 s step, which may
    // still be due.
    EXPECT_NEAR(title->get_time_processed(), before, 0.031f);
    // One second of fade leaves 1 - 1 / 5 = 0.8. Had the title gone on while covered, the fade
    // would be over and read 0.
    EXPECT_NEAR(fade_alpha(), 0.8f, 0.02f);
}

TEST_F(Title_Test, ThanksAndASecondFadeOnlyAfterAFinishedGame) {
    // The first fade is over after 6 s, so a full alpha later on can only come from a second one.
    frame_after(6);
    EXPECT_TRUE(drawn("Developed by:"));
    EXPECT_TRUE(drawn("Pelmora team"));
    EXPECT_FALSE(drawn("Special Thanks to:"));
    EXPECT_EQ(times_played("opening"), 1);

    // A game that ends by drifting off: the state on top pops with the flag set.
    Varno::get_Game().push_state(std::make_shared<Stand_In_Game>());
    frame_after(1);
    // Set before the pop, so the flag already stands when the title is on top again.
    game_finished = true;
    Varno::get_Game().pop_state();

    // Shorter than one logic step, so the second fade is caught at its start, still close to full
    // black.
    frame_after(0.01f);
    EXPECT_TRUE(drawn("Special Thanks to:"));
    EXPECT_TRUE(drawn("and " + title->get_thanks().at(1)));
    EXPECT_TRUE(drawn("Developed by:"));
    EXPECT_NEAR(fade_alpha(), 1, 0.02f);
    // Sounds are not cleared in between, so this is the first opening plus one more.
    EXPECT_EQ(times_played("opening"), 2);
    frame_after(2.5f);
    EXPECT_NEAR(fade_alpha(), 0.5f, 0.02f);
}

// The counterpart of the finished game: game_finished stays false, so the opening sound plays
// again but the screen stays clear and the thanks stay away.
TEST_F(Title_Test, BackFromAnAbandonedGamePlaysOpeningWithoutFade) {
    frame_after(6);
    Varno::get_Game().push_state(std::make_shared<Stand_In_Game>());
    Varno::get_Game().pop_state();
    frame_after(0.01f);
    EXPECT_FALSE(drawn("Special Thanks to:"));
    EXPECT_NEAR(fade_alpha(), 0, 0.001f);
    EXPECT_EQ(times_played("opening"), 2);
}

TEST_F(Title_Test, BackFromTheVideoSettingsTheScreenSimplyGoesOn) {
    // With the flag set the check is stricter: even then, returning from a settings screen must
    // not be taken for the end of a game.
    game_finished = true;
    frame_after(6);
    // Drops the opening played when the title first came up, leaving only what the return would
    // add.
    Varno::clear_played_sounds();
    Varno::get_Game().push_state(std::make_shared<Varno::Video_Settings_State>());
    Varno::get_Game().pop_state();
    frame_after(0.01f);
    EXPECT_EQ(times_played("opening"), 0);
    EXPECT_NEAR(fade_alpha(), 0, 0.001f);
}

TEST_F(Title_Test, FinishedGameTitleDoesNotPlayOpeningOnPush) {
    Headless::reset();
    Varno::clear_played_sounds();
    game_finished = true;
    Varno::get_Game().push_state(std::make_shared<Title_Screen>());
    EXPECT_EQ(times_played("opening"), 0);
}

TEST_F(Title_Test, PointerIsPutOverThePlayButton) {
    // Scaled back by 1.2 with the margin of 160 taken off, the spot is about (507, 217.5) in the
    // virtual window: inside the first button, which ends at 220.
    EXPECT_EQ(title_pointer_spot({1280, 720}), Point2i(768, 261));
    ASSERT_NE(button("Play"), nullptr);
    EXPECT_TRUE(button("Play")->is_hovered());
}

TEST_F(Title_Test, EveryClickOnPlayStartsAFreshGame) {
    // Play is the first button while there is no progress.
    const auto click_play = [&] { click(400, 200); };
    click_play();
    ASSERT_EQ(Varno::get_Game().stack_size(), 2u);
    // Holding the first game keeps its memory in use, so the second cannot get the same address
    // and the comparison at the end means something.
    const Varno::Gamestate first = Varno::get_Game().top();
    EXPECT_NE(dynamic_cast<Play_State*>(first.get()), nullptr);
    Varno::get_Game().pop_state();
    frame_after(0.05f);

    click_play();
    ASSERT_EQ(Varno::get_Game().stack_size(), 2u);
    EXPECT_NE(dynamic_cast<Play_State*>(Varno::get_Game().top().get()), nullptr);
    EXPECT_NE(Varno::get_Game().top(), first);
}

TEST_F(Title_Test, ThanksStayAgainstTheRightEdgeInAnyAspect) {
    const Point2i windows[] = {{1280, 720}, {600, 900}};
    for (const Point2i& window : windows) {
        open(window);
        // Has to follow open, which resets the flag, and come before the first frame.
        game_finished = true;
        // While it fades in, the fade covers the whole window.
        frame_after(1);
        EXPECT_NE(fade_quad(), nullptr) << window.x << "x" << window.y;
        frame_after(5);
        const float f = Varno::get_Fonts()["multitude_native"].get_text_height();
        // The credits scale with the window's height alone, so their right margin of one text
        // height is turned into pixels the same way for the wide and the tall window.
        const float pixels_per_unit = float(window.y) / title_credits_height;
        EXPECT_NEAR(text_right_edge("Special Thanks to:"), float(window.x) - f * pixels_per_unit, 1.0f)
            << window.x << "x" << window.y;
    }
    EXPECT_LT(title_credits_width({600, 900}), 600.0f);
}

TEST(Bootstrap, FirstStateIsTheTitleInThePelmoraWindow) {
    Headless::enable();
    Headless::reset();
    Bootstrap::start_up();
    ASSERT_NE(Varno::first_state_maker, nullptr);
    const int speed = Varno::get_Game().gamepad_pointer_speed;
    std::unique_ptr<Varno::Gamestate_Base> first((*Varno::first_state_maker)());
    EXPECT_NE(dynamic_cast<Title_Screen*>(first.get()), nullptr);
    EXPECT_EQ(Varno::Window::get_title(), "Pelmora");
    EXPECT_TRUE(Varno::get_Game().gamepad_pointer);
    EXPECT_EQ(Varno::get_Game().gamepad_pointer_speed, speed * 4 / 3);
}

TEST(Bootstrap, StartUpRegistersEveryModeWithAOneLineDescription) {
    Varno::clear_command_line_modes();
    Bootstrap::start_up();
    std::vector<Varno::String> flags;
    for (const auto& mode : Varno::command_line_modes()) {
        flags.push_back(mode.flag);
        EXPECT_TRUE(mode.run) << mode.flag;
        EXPECT_FALSE(mode.description.empty()) << mode.flag;
        EXPECT_EQ(mode.description.find('\n'), Varno::String::npos) << mode.flag;
    }
    EXPECT_EQ(flags, (std::vector<Varno::String>{"--widgets-selftest", "--pack", "--new-pack", "--simulate",
                                                 "--check-rooms", "--check-assets", "--screenshot", "--record",
                                                 "--replay", "--export-pack", "--import-pack", "--kinds"}));
    // Once is enough: a second call leaves the same list.
    Bootstrap::start_up();
    EXPECT_EQ(Varno::command_line_modes().size(), flags.size());
}

}  // namespace
