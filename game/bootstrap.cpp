// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up object: the engine asks it for the first state once the window
// is open. Its one instance stores itself in the engine's start-up pointer
// when it is made, and start_up stores it again, so that main never depends
// on the order of static initialisation.
#include "game/bootstrap.h"
#include "engine/core/identity.h"

#include "engine/core/command_line.h"
#include "engine/core/game.h"
#include "engine/platform/joysticks.h"
#include "engine/core/resources.h"
#include "engine/audio/sound.h"
#include "engine/video/video.h"
#include "engine/platform/window.h"
#include "game/command_line_table.h"
#include "game/controls.h"
#include "game/assists_screen.h"
#include "game/controls_screen.h"
#include "game/title_screen.h"

namespace Bootstrap {

class Gamestate_One_Initializer : public Varno::Gamestate_Zero_Initializer {
public:
    Gamestate_One_Initializer() { Varno::first_state_maker = this; }
    ~Gamestate_One_Initializer() override;
    Varno::Gamestate_Base* operator()() override;
};

Gamestate_One_Initializer::~Gamestate_One_Initializer() {
    if (Varno::first_state_maker == this) Varno::first_state_maker = nullptr;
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
    register_assists_screen();

    Varno::Game& game = Varno::get_Game();
    game.gamepad_pointer = true;
    game.gamepad_pointer_speed = game.gamepad_pointer_speed * 4 / 3;

    return new Title_Screen;
}

Gamestate_One_Initializer g_one_initializer;

void register_command_line_modes() {
    Varno::register_engine_command_line_modes();
    for (const Varno::Command_Line_Mode_Entry& mode : game_command_line_modes())
        Varno::register_command_line_mode(mode.flag, mode.arguments, mode.description, mode.run, mode.options,
                                          mode.hidden);
}

void start_up() {
    Varno::set_game_identity({"Pelmora", "pelmora", "PELMORA_HEADLESS", "PELMORA_CHECK_REDRAW", "PELMORA_DEBUG_LOG"});
    Varno::first_state_maker = &g_one_initializer;
    register_command_line_modes();
}

}  // namespace Bootstrap
