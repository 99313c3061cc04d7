#include "game/record.h"

#include <fstream>
#include <iostream>

#include "engine/command_line.h"
#include "engine/game.h"
#include "game/input_script.h"
#include "game/play_state.h"

using namespace Varno;

namespace {
const bool registered = [] {
    register_command_line_mode("--record", run_record);
    return true;
}();
}  // namespace

Input_Recorder::Input_Recorder(std::ostream& out_) : out(out_) {}

void Input_Recorder::observe(const SDL_Event& event, const std::shared_ptr<Play_State>& top) {
    if (!top) return;
    // Only the first game: a replay starts one fresh play state.
    if (!game_seen) {
        game = top;
        game_seen = true;
    }
    if (game.lock() != top) return;
    // The pause menu and what happens in it are not replayed.
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_ESCAPE) return;
    if (const auto line = format_script_line(top->get_steps_run(), event)) {
        out << *line << "\n";
        out.flush();
        ++lines;
    }
}

int run_record(int argc, char** argv) {
    (void)registered;
    if (argc != 3) {
        std::cerr << "usage: pelmora --record FILE\n";
        return 2;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "pelmora --record: cannot write '" << argv[2] << "'\n";
        return 2;
    }
    file << "# pelmora input recording; replay with: pelmora --simulate --input " << argv[2]
         << " --steps N\n";
    Input_Recorder recorder(file);
    set_event_observer([&recorder](const SDL_Event& event) {
        recorder.observe(event, std::dynamic_pointer_cast<Play_State>(get_Game().top()));
    });
    // The ordinary game, with no mode flag left on its command line.
    char* plain_argv[] = {argv[0], nullptr};
    const int result = varnolib_main(1, plain_argv);
    set_event_observer(nullptr);
    return result;
}
