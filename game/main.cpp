/*
 * Runs the game's start-up before the engine takes the command line; the engine's result is the
 * exit code.
 */
#include "engine/game.h"
#include "game/bootstrap.h"

int main(int argc, char** argv) {
    Bootstrap::start_up();
    return Varno::varnolib_main(argc, argv);
}
