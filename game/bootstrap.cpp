// The start-up object: the engine asks it for the first state once the window
// is open. Its one instance registers itself before main runs.
#include "engine/game.h"
#include "engine/joysticks.h"
#include "engine/resources.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "engine/window.h"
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

    Varno::Game& game = Varno::get_Game();
    game.gamepad_pointer = true;
    game.gamepad_pointer_speed = game.gamepad_pointer_speed * 4 / 3;

    return new My_Title_State;
}

Gamestate_One_Initializer g_one_initializer;

}  // namespace Bootstrap
