// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stopwatches over the engine clock. The clock is SDL's tick count in a real
// run and a manual clock that Headless::advance_clock moves in a headless one.
#pragma once

namespace Varno {

// Seconds on the engine clock since start-up.
double engine_seconds();

struct Time {};

template <class T>
class Chronometer {
public:
    // Starts or resumes; time already counted is kept.
    void start() {
        if (running) return;
        running = true;
        started_at = engine_seconds();
    }
    // Pauses; seconds() stays where it was until the next start.
    void stop() {
        if (!running) return;
        counted += engine_seconds() - started_at;
        running = false;
    }
    void reset() {
        counted = 0;
        started_at = engine_seconds();
    }
    bool is_running() const { return running; }
    // Running time, the stopped spans left out.
    float seconds() const { return static_cast<float>(running ? counted + (engine_seconds() - started_at) : counted); }

private:
    bool running = false;
    double started_at = 0;
    double counted = 0;
};

}  // namespace Varno
