// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-step driver every state that runs logic uses: logic advances in
// steps of one length whatever the frame rate, a frame runs the steps whose
// whole length has passed on its clock, and drawing in between is told how
// far the next step has come, so what moves can be drawn part way.
//
// Tools (--simulate, --replay, benchmarks, tests) do not drive it by moving
// the clock to just the right place: run_steps runs frames that each take
// exactly one step.
#pragma once

#include <functional>

namespace Varno {

bool running_exact_steps();

// The length of one logic step: the game's logic runs in steps of it, and
// what counts time per step (the star field's turn, the player's ladder
// cooldown) counts in it.
constexpr float logic_step_seconds = 0.03f;
// Steps one frame may catch up after a slow frame; a larger backlog is
// dropped, not caught up.
constexpr int max_steps_per_frame = 3;

class Fixed_Step {
public:
    // Runs `step` for each step due at the clock reading `now` (a step is due
    // once its whole length has passed beyond the last one run). `step`
    // returns false to run no more this frame. When more are due than a frame
    // may catch up, the backlog is dropped: the time up to `now` counts as
    // run. Gives the number of steps run.
    template <class Step>
    int run(float now, Step&& step) {
        if (running_exact_steps()) {
            // A clock stopped while the state was covered owes no step.
            if (now - last_step_clock <= logic_step_seconds / 2 || !step()) return 0;
            processed += logic_step_seconds;
            last_step_clock = now;
            count_step();
            return 1;
        }
        const float due = now - logic_step_seconds;
        int steps = 0;
        while (processed < due) {
            if (steps == max_steps_per_frame) {
                processed = due + logic_step_seconds;
                break;
            }
            if (!step()) break;
            processed += logic_step_seconds;
            last_step_clock = now;
            count_step();
            ++steps;
        }
        return steps;
    }

    // How far the next step has come at the clock reading `now`, from 0 just
    // after a step to 1 when the next is due: what moved in the last step is
    // drawn that part of the way from where it was to where it is. 1 while
    // tools run steps, so their pictures show each step as it ended.
    float fraction(float now) const;

    // Clock reading up to which steps have been run.
    float get_processed() const { return processed; }

private:
    friend bool running_exact_steps();
    static void count_step();

    float processed = 0;
    // The clock reading when the last step ran: while tools run steps, a
    // frame takes one when the clock has moved about a step since (counted
    // from there, not from `processed`, the sum of many rounded steps).
    float last_step_clock = 0;
};

// Tools' stepping: runs frames until one of them has run a logic step (a
// state covered by a menu runs none, so the frames of the menu come first),
// `stop` says to, or a few frames have passed without one. Before each frame
// the clock moves on by one step, and while it runs every Fixed_Step takes
// exactly one step per frame. `shown` frames are drawn. Gives whether a step
// ran.
bool run_one_step(bool shown, const std::function<bool()>& stop = {});
// run_one_step `steps` times, or until `stop`; gives the steps run.
long run_steps(long steps, bool shown, const std::function<bool()>& stop = {});
// Whether run_steps is running (frames take exactly one step each).
bool running_exact_steps();

}  // namespace Varno
