// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/chronometer.h"
#include "engine/core/fixed_step.h"
#include "engine/core/game.h"
#include "engine/core/gamestate.h"
#include "engine/core/headless.h"

using namespace Varno;

namespace {

constexpr float s = logic_step_seconds;

// A state that steps on its own clock, as the play state does.
class Stepping_State : public Gamestate_Base {
public:
    void perform_logic() override {
        ++frames;
        stepper.run(clock.seconds(), [this] {
            ++steps;
            return true;
        });
        fraction = stepper.fraction(clock.seconds());
    }
    void on_push() override { clock.start(); }
    void on_cover() override { clock.stop(); }
    void on_uncover() override { clock.start(); }

    Chronometer<Time> clock;
    Fixed_Step stepper;
    long frames = 0, steps = 0;
    float fraction = -1;
};

class Cover : public Gamestate_Base {};

}  // namespace

TEST(Fixed_Step, AFrameRunsTheStepsWhoseWholeLengthHasPassedAndDropsABacklog) {
    struct Case {
        float now;
        int steps;        // run by this frame
        float processed;  // after it
        float fraction;
    } cases[] = {
        {0.02f, 0, 0, 0.02f / s},
        {s, 0, 0, 1},  // exactly one step on: not yet past it
        {0.031f, 1, s, 0.001f / s},
        {0.08f, 1, 2 * s, 0.02f / s},
        {0.0901f, 1, 3 * s, 0.0001f / s},
        {0.5f, 3, 0.5f, 0},  // fourth one due: the rest is dropped, not caught up
        {0.5f, 0, 0.5f, 0},
        {0.54f, 1, 0.53f, 0.01f / s},
    };
    Fixed_Step stepper;
    for (const Case& c : cases) {
        int calls = 0;
        EXPECT_EQ(stepper.run(c.now, [&] { return ++calls, true; }), c.steps) << c.now;
        EXPECT_EQ(calls, c.steps) << c.now;
        EXPECT_NEAR(stepper.get_processed(), c.processed, 1e-5f) << c.now;
        EXPECT_NEAR(stepper.fraction(c.now), c.fraction, 1e-3f) << c.now;
    }
}

TEST(Fixed_Step, AStepThatSaysStopEndsTheFrameWithItsTimeStillOwed) {
    Fixed_Step stepper;
    int calls = 0;
    EXPECT_EQ(stepper.run(0.1f, [&] { return ++calls < 2; }), 1);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(stepper.get_processed(), s);
    EXPECT_EQ(stepper.run(0.1f, [] { return true; }), 2);
}

TEST(Fixed_Step, ToolsRunExactlyOneStepAFrameHoweverLongTheRun) {
    Headless::enable();
    Headless::reset();
    auto state = std::make_shared<Stepping_State>();
    get_Game().push_state(state);
    // Long enough that a clock summed in rounded steps would have drifted
    // by more than a step.
    EXPECT_EQ(run_steps(30000, false), 30000);
    EXPECT_EQ(state->steps, 30000);
    EXPECT_EQ(state->frames, 30000);
    EXPECT_EQ(state->fraction, 1) << "a tool's frames are drawn at the step's end";
    EXPECT_FALSE(running_exact_steps());

    // Covered, the state's clock stands and it owes nothing; the frame that
    // uncovers it takes the step.
    get_Game().push_state(std::make_shared<Cover>());
    const auto covered = [&] { return get_Game().top() != state; };
    EXPECT_FALSE(run_one_step(false, covered));
    EXPECT_EQ(state->steps, 30000);
    get_Game().pop_state();
    EXPECT_TRUE(run_one_step(false));
    EXPECT_EQ(state->steps, 30001);

    // Outside run_steps the clock decides again, and a frame half a step
    // on is drawn half way.
    auto fresh = std::make_shared<Stepping_State>();
    get_Game().push_state(fresh);
    Headless::advance_clock(s / 2);
    Headless::run_frame();
    EXPECT_EQ(fresh->steps, 0);
    EXPECT_NEAR(fresh->fraction, 0.5f, 1e-3f);
    Headless::reset();
}
