// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input recording: what reaches the script, and that a replay of it walks
// the recorded game's steps.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/audio/sound.h"
#include "engine/platform/window.h"
#include "entities/player.h"
#include "game/play_state.h"
#include "game/record.h"
#include "game/simulate.h"
#include "game/stations.h"
#include "presentation/sound_effects.h"
#include "tests/world/world_fixture.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

// Stands in for the title screen under the game.
class Title_Stand_In : public Gamestate_Base {};

class Record_Test : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        Window::g_screen_size = Point2i(1366, 768);
        // A 24 x 8 room with a floor, entered on the left.
        auto rows = grid(24, 8);
        rows[7] = String(24, '_');
        const String door = entity_xml("door", 0, 5, {{"door_name", "in"}, {"height", "2"}});
        write_room("room_start.xml", room_xml(rows, door, "<name>room_start</name>"));
        set_stack_observer([this](const Gamestate& s, bool pushed) { recorder.on_stack_change(s, pushed); });
        set_event_observer([this](const SDL_Event& e) { recorder.observe(e, get_Game().top()); });
    }
    void TearDown() override {
        set_event_observer(nullptr);
        set_stack_observer(nullptr);
        Headless::reset();
        Scratch_Rooms::TearDown();
    }
    // Delivered at the next frame; held keys follow, as in a window.
    void send(const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
            Headless::set_key_held(e.key.keysym.sym, e.type == SDL_KEYDOWN);
        Headless::inject_event(e);
    }
    void frame(float seconds) {
        Headless::advance_clock(seconds);
        Headless::run_frame();
    }
    // The script lines, comments left out.
    std::vector<String> script_lines() const {
        std::vector<String> out;
        std::istringstream in(text.str());
        for (String line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') out.push_back(line);
        return out;
    }

    std::ostringstream text;
    Input_Recorder recorder{text, "game.txt"};
};

TEST_F(Record_Test, WritesTheFirstGameOnlyWithoutThePauseMenu) {
    get_Game().push_state(std::make_shared<Title_Stand_In>());
    send(key_event(SDLK_d, true));  // on the title: not the game's
    send(key_event(SDLK_x, true));
    frame(0.1f);

    // 'd' held since the title: the game starts with it held.
    auto game = std::make_shared<Play_State>();
    get_Game().push_state(game);
    EXPECT_TRUE(recorder.is_recording());
    frame(0.1f);
    const long s1 = game->get_steps_run();
    ASSERT_GT(s1, 0);

    send(key_event(SDLK_ESCAPE, true));  // opens the pause menu
    frame(0.05f);
    ASSERT_NE(get_Game().top(), game);
    send(key_event(SDLK_ESCAPE, false));
    send(key_event(SDLK_d, false));  // released in the menu: written
    send(key_event(SDLK_x, false));  // not a walking key: left out
    frame(0.05f);
    ASSERT_NE(get_Game().top(), game) << "the release of Escape closed the menu";
    send(key_event(SDLK_ESCAPE, true));  // closes it
    frame(0.05f);
    ASSERT_EQ(get_Game().top(), game);
    send(pad_button_event(7, true));  // the pad's Start: pause again
    frame(0.05f);
    send(pad_button_event(7, true));
    send(pad_button_event(7, false));
    frame(0.05f);
    ASSERT_EQ(get_Game().top(), game);
    frame(0.1f);
    const long s2 = game->get_steps_run();
    send(key_event(SDLK_SPACE, true));
    send(pad_button_event(0, true));
    frame(0.1f);

    const long end = game->get_steps_run();
    get_Game().pop_state();
    EXPECT_FALSE(recorder.is_recording());
    // A second game from the title is not part of this recording.
    get_Game().push_state(std::make_shared<Play_State>());
    send(key_event(SDLK_a, true));
    frame(0.1f);

    // 'x' is held from the title too, but only the walking keys count as held.
    const std::vector<String> expected = {"0 key down d", std::to_string(s1) + " key up d",
                                          std::to_string(s2) + " key down space",
                                          // the pad's family first, for the prompts a replay shows
                                          std::to_string(s2) + " pad kind other",
                                          std::to_string(s2) + " pad button down 0"};
    EXPECT_EQ(script_lines(), expected);
    EXPECT_NE(text.str().find("# window 1366x768\n"), String::npos);
    EXPECT_NE(text.str().find("# the game ran " + std::to_string(end) +
                              " steps; replay with: pelmora --simulate --window 1366x768 --input game.txt --steps " +
                              std::to_string(end) + "\n"),
              String::npos);
}

TEST_F(Record_Test, AGameInAStationOfOnesOwnSaysToReplayItThere) {
    const Station_Scope keep_station;
    choose_station(station_in((dir / "rooms").string()), false);
    get_Game().push_state(std::make_shared<Title_Stand_In>());
    auto game = std::make_shared<Play_State>();
    get_Game().push_state(game);
    frame(0.1f);
    // Left before the pop: the station the game was played in is the one named.
    choose_shipped_station();
    get_Game().pop_state();
    EXPECT_NE(text.str().find("replay with: pelmora --simulate --window 1366x768 --pack " + (dir / "rooms").string() +
                              " --input game.txt --steps "),
              String::npos)
        << text.str();
}

struct Trace_Point {
    float x = 0, y = 0;
    String sounds;
};

std::vector<Trace_Point> read_trace(const String& file) {
    static const std::regex shape(R"re("player":\{"x":([^,]+),"y":([^,]+),.*"sounds":\[([^\]]*)\])re");
    std::vector<Trace_Point> out;
    std::ifstream in(file);
    for (String line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, shape)) continue;
        out.push_back({std::stof(m[1]), std::stof(m[2]), m[3]});
    }
    return out;
}

// Frames of uneven length (none, one, two and three steps, and a stall whose
// backlog is dropped) with walks and jumps: the replay, one step a frame,
// must put the player where the game had it after every frame, and play the
// same sound variants.
TEST_F(Record_Test, AReplayWalksTheRecordedSteps) {
    seed_game_random(1);  // the title used the randomness before the game
    auto game = std::make_shared<Play_State>();
    get_Game().push_state(game);
    struct Frame_Input {
        int frame;
        SDL_Event event;
    };
    const std::vector<Frame_Input> inputs = {
        {2, key_event(SDLK_d, true)},      {9, key_event(SDLK_SPACE, true)},   {12, key_event(SDLK_SPACE, false)},
        {20, key_event(SDLK_SPACE, true)}, {20, key_event(SDLK_SPACE, false)}, {31, key_event(SDLK_d, false)},
        {33, key_event(SDLK_a, true)},     {40, key_event(SDLK_w, true)},      {41, key_event(SDLK_w, false)},
        {47, key_event(SDLK_a, false)},
    };
    const float lengths[] = {0.01f, 0.03f, 0.07f, 0.1f, 0.016f, 0.2f, 0.045f};
    std::vector<std::pair<long, Point2f>> after_frame;  // last step of a frame, the player then
    String sounds;
    std::size_t next = 0;
    for (int f = 0; f < 60; ++f) {
        for (; next < inputs.size() && inputs[next].frame == f; ++next) send(inputs[next].event);
        clear_played_sounds();
        const long before = game->get_steps_run();
        frame(lengths[f % std::size(lengths)]);
        for (const auto& s : played_sounds()) sounds += (sounds.empty() ? "\"" : ",\"") + s.name + "\"";
        if (game->get_steps_run() != before)
            after_frame.push_back({game->get_steps_run() - 1, game->get_player()->get_position()});
    }
    const long steps = game->get_steps_run();
    get_Game().pop_state();
    ASSERT_GT(after_frame.back().second.x, 0);
    ASSERT_NE(sounds.find("jump"), String::npos);

    const String script = (dir / "game.txt").string(), trace = (dir / "trace.jsonl").string();
    std::ofstream(script) << text.str();
    set_event_observer(nullptr);
    set_stack_observer(nullptr);
    const String steps_text = std::to_string(steps);
    const char* argv[] = {"pelmora",      "--simulate", "--window",         "1366x768", "--input",
                          script.c_str(), "--steps",    steps_text.c_str(), "--trace",  trace.c_str()};
    ASSERT_EQ(run_simulate(int(std::size(argv)), const_cast<char**>(argv)), 0);

    const std::vector<Trace_Point> replay = read_trace(trace);
    ASSERT_EQ(long(replay.size()), steps);
    String replay_sounds;
    for (const auto& p : replay)
        if (!p.sounds.empty()) replay_sounds += (replay_sounds.empty() ? "" : ",") + p.sounds;
    EXPECT_EQ(replay_sounds, sounds);
    for (const auto& [step, at] : after_frame) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_NEAR(replay[std::size_t(step)].x, at.x, 1e-4f);
        EXPECT_NEAR(replay[std::size_t(step)].y, at.y, 1e-4f);
    }
}

}  // namespace
