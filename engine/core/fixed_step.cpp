// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/fixed_step.h"

#include <algorithm>

#include "engine/core/game.h"
#include "engine/core/headless.h"

namespace Varno {
namespace {

// Every step any driver has run: run_one_step tells by it that one ran.
long steps_counted = 0;
int exact_depth = 0;
// A covered state's frames and the frame that uncovers it: a few frames
// may pass before the step asked for runs.
constexpr int max_frames_per_step = 4;

}  // namespace

void Fixed_Step::count_step() { ++steps_counted; }

float Fixed_Step::fraction(float now) const {
    if (running_exact_steps()) return 1;
    return std::clamp((now - processed) / logic_step_seconds, 0.0f, 1.0f);
}

bool running_exact_steps() { return exact_depth > 0; }

bool run_one_step(bool shown, const std::function<bool()>& stop) {
    struct Exact {
        Exact() { ++exact_depth; }
        ~Exact() { --exact_depth; }
    } exact;
    const long before = steps_counted;
    for (int frame = 0; frame < max_frames_per_step; ++frame) {
        Headless::advance_clock(logic_step_seconds);
        get_Game().run_frame(shown);
        if (steps_counted != before) return true;
        if (stop && stop()) return false;
    }
    return false;
}

long run_steps(long steps, bool shown, const std::function<bool()>& stop) {
    long run = 0;
    for (; run < steps && !(stop && stop()); ++run)
        if (!run_one_step(shown, stop)) break;
    return run;
}

}  // namespace Varno
