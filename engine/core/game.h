// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The process: start-up, the state stack and the frame loop.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "SDL.h"
#include "engine/core/gamestate.h"
#include "engine/core/types.h"

namespace Varno {

// The game hands the engine its first state through one of these, stored in
// first_state_maker during static initialisation. The engine owns the returned
// state.
class Gamestate_Zero_Initializer {
public:
    virtual ~Gamestate_Zero_Initializer();
    virtual Gamestate_Base* operator()() = 0;
};

extern Gamestate_Zero_Initializer* first_state_maker;

class Game {
public:
    // Stack changes take effect at once and notify in order; a state that
    // leaves the stack stays alive until the end of the frame, so a state may
    // push or pop (itself included) from inside any of its own callbacks.
    void push_state(const Gamestate& state);
    void pop_state();
    Gamestate top() const;
    // The state most recently popped this frame (empty when none): lets the
    // state it uncovered tell what it is coming back from.
    Gamestate popped_state() const { return retired.empty() ? Gamestate() : retired.back(); }
    std::size_t stack_size() const { return stack.size(); }

    // Ends the frame loop after the current frame (the pause menu's Quit).
    void quit() { quit_requested = true; }
    // The window's close and Quit: ends the loop unless the leave guard
    // (below) holds it to ask first.
    void request_quit();
    bool is_quitting() const { return quit_requested; }

    // One iteration of the loop: events to the top state, perform_logic,
    // prerender, render, buffer swap. Normally driven by varnolib_main.
    // Unshown, the frame stops before render (unless F12 asks for a
    // screenshot of it): a replay that runs faster than the display draws
    // only some of its frames.
    void run_frame(bool shown = true);
    // Frames until quit, SDL_QUIT or an empty stack; then pops what is left.
    void run();
    // Pops every state (each gets on_pop) and clears the quit request.
    void clear_states();

    // Settings of the game object. The game writes them at start-up and
    // switches the pointer setting while covered; the engine keeps them only.
    bool gamepad_pointer = false;
    int gamepad_pointer_speed = 300;

private:
    std::vector<Gamestate> stack;
    std::vector<Gamestate> retired;  // popped this frame; freed between frames
    bool quit_requested = false;
};

Game& get_Game();

// Asked before the game is left by the window's close, Quit or the pause
// menu's Title screen (unsaved edits ask first): true when it holds the
// leaving, and it then calls `go` itself once leaving may go ahead.
using Leave_Guard = std::function<bool(std::function<void()> go)>;
void set_leave_guard(Leave_Guard guard);
// True when the guard holds the leaving; the caller leaves at once otherwise.
bool leave_is_held(std::function<void()> go);

// Called with every event before it reaches the top state.
void set_event_observer(std::function<void(const SDL_Event&)> observer);
// Called when a state joins the stack, before its on_push (pushed true), and
// when it leaves, after its on_pop (pushed false; shutdown included).
void set_stack_observer(std::function<void(const Gamestate& state, bool pushed)> observer);

// Checks the assets, opens the window, asks first_state_maker for the first state and
// runs the frame loop until the game ends. varnolib_main calls it when argv
// names no mode; a mode that plays the real game calls it itself.
int run_game();
// The frames, the window size kept and stop_game, for a game start_game has
// started (a mode that has more to set up once the window is open).
int run_started_game();
// run_game in two halves for a mode that runs the frames itself: start_game
// checks the assets, opens the window (at `window_size`, windowed and
// unpaced, when given) and pushes the first state, giving 0 or the exit
// code; stop_game pops every state and closes the sound and the window.
int start_game(const std::optional<Point2i>& window_size = std::nullopt);
void stop_game();

// Engine start-up. argv[1] naming a registered command-line mode runs that
// mode instead of the window (command_line.h).
int varnolib_main(int argc, char** argv);

}  // namespace Varno
