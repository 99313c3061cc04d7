#include "engine/game.h"

int main(int argc, char** argv) { return Varno::varnolib_main(argc, argv); }
