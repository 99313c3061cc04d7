// Headless runs of the real play state, for tests, level designers and bug
// reports:
//
//   pelmora --simulate [--room NAME] [--door NAME] --steps N [--input FILE]
//                      [--collected ROOM,...] [--trace FILE|-] [--trace-entities]
//                      [--window WxH]
//
// No window, no sound device, a manual clock: every frame runs exactly one
// logic step of 0.03 s. Rooms are read from rooms/ in the working directory.
// Exit 0 after N steps or when the game ends; 2 for a bad command line or a
// bad input script (nothing runs then).
#pragma once

#include <optional>
#include <vector>

#include "engine/types.h"

struct Simulate_Options {
    Varno::String room = "room_start";
    Varno::String door = "in";
    long steps = -1;
    Varno::String input_file;
    std::vector<Varno::String> collected;  // rooms whose disks count as taken at the start
    Varno::String trace_file;  // "-" is standard output; empty for no trace
    bool trace_entities = false;
    Varno::Point2i window{1366, 768};
};

// The options, or nullopt with `error` set.
std::optional<Simulate_Options> parse_simulate_options(int argc, char** argv, Varno::String& error);

class Play_State;

// One trace line: a JSON object with the step, the room, the player, the
// collected disks, the lever state, the message and end flags and the sounds
// played; with `entities`, also every entity of the room in list order.
Varno::String trace_line(long step, Play_State& state, const std::vector<Varno::String>& sounds,
                         bool entities);

int run_simulate(int argc, char** argv);

// The fixed seed of every headless run, so runs repeat exactly.
constexpr unsigned simulate_random_seed = 20240531u;
