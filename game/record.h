// pelmora --record FILE: plays the real game in a window and writes every
// input event of the first game, with the logic step it arrived before, as an
// input script that --simulate replays.
#pragma once

#include <iosfwd>
#include <memory>

#include "SDL.h"

class Play_State;

// Writes script lines for the events that reach one game's play state.
class Input_Recorder {
public:
    explicit Input_Recorder(std::ostream& out);
    // Called for every event before it is dispatched; `top` is the state the
    // event goes to (only events for a play state are written).
    void observe(const SDL_Event& event, const std::shared_ptr<Play_State>& top);
    long get_lines() const { return lines; }

private:
    std::ostream& out;
    std::weak_ptr<Play_State> game;
    bool game_seen = false;
    long lines = 0;
};

int run_record(int argc, char** argv);
