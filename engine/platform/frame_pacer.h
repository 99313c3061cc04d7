// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Frame pacing: frames are shown at the display's refresh rate (or the
// player's frame limit). Where the swap waits for the display (vsync) that
// paces the frames by itself; where it does not — Xvfb, some drivers and
// virtual machines ignore the request — the pacer asks for a sleep after
// each frame. Whether the swap paces is measured: for a short run of frames
// without sleeping at start-up, again every few seconds, and at once when
// frames come faster than the rate while nothing sleeps.
//
// The pacer only decides; it reads no clock and never sleeps itself, so a
// test can drive it with invented times.
#pragma once

#include "engine/core/types.h"

namespace Varno {

enum class Frame_Limit { display, fps30, fps60, fps120, off };

// The settings file's words for the limits ("display", "30", "60", "120",
// "off"); parse gives false for any other word.
const char* frame_limit_word(Frame_Limit limit);
bool parse_frame_limit(const String& word, Frame_Limit& out);
// The player's name for a limit: "display rate", "30 per second", ..., "off".
String frame_limit_label(Frame_Limit limit);
// The next choice in the video settings' cycle, off wrapping to display.
Frame_Limit next_frame_limit(Frame_Limit limit);

// The rate assumed when the display does not say.
constexpr double fallback_display_rate = 60;

class Frame_Pacer {
public:
    void set_limit(Frame_Limit limit);
    Frame_Limit get_limit() const { return limit; }
    // The display's refresh rate in Hz; 0 or less when it cannot be known.
    void set_display_rate(double hz);
    // Frames per second aimed at; 0 with the limit off.
    double target_rate() const;

    // A frame was shown: the swap ran from `swap_start` to `swap_end`
    // (seconds on a steady clock). Gives the seconds to sleep before the
    // next frame begins (0: none).
    double frame_shown(double swap_start, double swap_end);

    // The swap was last measured to wait for the display.
    bool swap_paces() const { return paces; }
    // A new window or context: measure afresh.
    void restart();

private:
    double display_period() const;
    void start_probe(int warmup);

    Frame_Limit limit = Frame_Limit::display;
    double display_rate = 0;
    bool paces = false;
    // Probing: frames shown with no sleep, their swap ends timed.
    bool probing = true;
    int probe_intervals = -4;  // below 0: frames still to pass before timing
    double probe_first_end = 0;
    double next_probe = 0;
    // Judged pacing: the most recent frame intervals, to notice when the
    // display stops pacing.
    int recent_frames = 0;
    double recent_first_end = 0;
    double last_end = -1;
    // The limiter: when the next frame is due.
    double next_due = -1;
};

}  // namespace Varno
