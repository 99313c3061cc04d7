// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up object: the engine asks it for the first state once the window
// is open. Its one instance stores itself in the engine's start-up pointer
// when it is made, and start_up stores it again, so that main never depends
// on the order of static initialisation.
#include "game/bootstrap.h"
#include "engine/identity.h"

#include "engine/command_line.h"
#include "engine/game.h"
#include "engine/joysticks.h"
#include "engine/resources.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "engine/window.h"
#include "game/check_assets.h"
#include "game/check_rooms.h"
#include "game/kinds_listing.h"
#include "game/record.h"
#include "game/replay.h"
#include "game/screenshot.h"
#include "game/simulate.h"
#include "game/controls.h"
#include "game/controls_screen.h"
#include "game/title_screen.h"

namespace Bootstrap {

class Gamestate_One_Initializer : public Varno::Gamestate_Zero_Initializer {
public:
    Gamestate_One_Initializer() { Varno::g_gzi = this; }
    ~Gamestate_One_Initializer() override;
    Varno::Gamestate_Base* operator()() override;
};

Gamestate_One_Initializer::~Gamestate_One_Initializer() {
    if (Varno::g_gzi == this) Varno::g_gzi = nullptr;
}

Varno::Gamestate_Base* Gamestate_One_Initializer::operator()() {
    Varno::Window::set_title("Pelmora");

    // Touched in this order so the engine creates them in it.
    Varno::get_Joysticks();
    Varno::get_Video();
    Varno::get_Textures();
    Varno::get_Fonts();
    Varno::get_Sounds();

    // The player's controls: rumble strength now, bindings with each game.
    apply_controls(load_controls());
    register_controls_screen();

    Varno::Game& game = Varno::get_Game();
    game.gamepad_pointer = true;
    game.gamepad_pointer_speed = game.gamepad_pointer_speed * 4 / 3;

    return new My_Title_State;
}

Gamestate_One_Initializer g_one_initializer;

void register_command_line_modes() {
    Varno::register_engine_command_line_modes();
    Varno::register_command_line_mode(
        "--simulate",
        "[--room NAME] [--door NAME] --steps N [--input FILE] [--collected ROOM,...] [--trace FILE|-] "
        "[--trace-entities] [--window WxH]",
        "play N logic steps headless (no window, no sound, a manual clock), driven by an input script",
        run_simulate,
        {{"--steps N", "run exactly N logic steps of 0.03 s, then exit 0 (required)"},
         {"--room NAME", "start in rooms/NAME.xml (default room_start)"},
         {"--door NAME", "arrive at the door NAME (default in)"},
         {"--input FILE", "deliver the input script FILE, one 'STEP EVENT...' a line"},
         {"--collected ROOM,...", "start with the disks of these rooms taken"},
         {"--trace FILE|-", "write one JSON line a step to FILE, or - for standard output"},
         {"--trace-entities", "add every entity's state to the trace"},
         {"--window WxH", "the window size the view and the mouse use (default 1366x768)"}});
    Varno::register_command_line_mode("--check-rooms", "[DIR] [--reach]",
                                      "check every room file of DIR (default: the project's rooms/ or the shipped ones); exit 1 on "
                                      "a problem",
                                      run_check_rooms,
                                      {{"DIR", "the folder of room files to check"},
                                       {"--reach", "also prove every door and disk can be reached"}});
    Varno::register_command_line_mode("--check-assets", "",
                                      "check that every texture, font, colour and sound the game uses resolves "
                                      "to a readable file; exit 1 on a problem",
                                      run_check_assets);
    Varno::register_command_line_mode("--screenshot", "ROOM FILE.png [--door NAME] [--window WxH]",
                                      "draw ROOM as the game shows it on entry into FILE.png, off screen (no "
                                      "display needed)",
                                      run_screenshot);
    Varno::register_command_line_mode("--record", "FILE",
                                      "play in a window and write every input event to FILE as an input script",
                                      run_record);
    Varno::register_command_line_mode(
        "--replay", "FILE [--speed N] [--steps N] [--window WxH] [--trace FILE|-] [--screenshots DIR] [--stay]",
        "watch an input script played in the window from the title, step for step as --simulate plays it, "
        "through the ending to the title's thanks",
        run_replay,
        {{"FILE", "the input script, as --simulate --input reads it"},
         {"--speed N", "play N times faster than real time, 1 to 100 (default 1); the steps stay the same"},
         {"--steps N", "play at most N logic steps (default: the script's last and 600 more)"},
         {"--window WxH", "the window's size, as --simulate --window (default 1366x768)"},
         {"--trace FILE|-", "write the --simulate trace of the game to FILE, or - for standard output"},
         {"--screenshots DIR", "save the pictures the script's F12 presses ask for in DIR (none without it)"},
         {"--stay", "stay on the title until the window is closed, instead of exiting 0 after its thanks"}});
    Varno::register_command_line_mode("--kinds", "",
                                      "print the placeable entity kinds, one a line, with their solid, deadly and "
                                      "traced states",
                                      run_kinds);
}

void start_up() {
    Varno::set_game_identity({"Pelmora", "pelmora", "PELMORA_HEADLESS"});
    Varno::g_gzi = &g_one_initializer;
    register_command_line_modes();
}

}  // namespace Bootstrap
