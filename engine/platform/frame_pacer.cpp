// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/frame_pacer.h"

#include "engine/core/i18n.h"

#include <algorithm>
#include <array>

namespace Varno {
namespace {

struct Limit_Name {
    Frame_Limit limit;
    const char* word;
    const char* label;
    double rate;  // 0: the display's
};
constexpr std::array<Limit_Name, 5> limit_names{{
    {Frame_Limit::display, "display", N_("display rate"), 0},
    {Frame_Limit::fps30, "30", N_("30 per second"), 30},
    {Frame_Limit::fps60, "60", N_("60 per second"), 60},
    {Frame_Limit::fps120, "120", N_("120 per second"), 120},
    {Frame_Limit::off, "off", N_("off"), 0},
}};

const Limit_Name& name_of(Frame_Limit limit) {
    for (const Limit_Name& n : limit_names)
        if (n.limit == limit) return n;
    return limit_names[0];
}

// The first frames of a window include its setting up; they say nothing
// about the swap.
constexpr int warmup_frames = 3;
// Frames timed to tell whether the swap waits for the display.
constexpr int probe_length = 20;
// Frames this much faster than the display clearly are not paced by it:
// the probe may stop early (it runs unpaced, so it is kept short).
constexpr int early_verdict_frames = 5;
constexpr double clearly_fast = 0.5;
// A swap paces when frames come no faster than this part of the display's
// period (refresh rates are only roughly what the display says).
constexpr double paced_fraction = 0.8;
// While sleeping for the rate, the swap is measured again this often.
constexpr double reprobe_seconds = 10;
// While the swap paces, frames are watched in runs of this many.
constexpr int watch_length = 30;
// A limit this much slower than the display still needs the sleep.
constexpr double slower_than_display = 1.05;

}  // namespace

const char* frame_limit_word(Frame_Limit limit) { return name_of(limit).word; }

bool parse_frame_limit(const String& word, Frame_Limit& out) {
    for (const Limit_Name& n : limit_names)
        if (word == n.word) return out = n.limit, true;
    return false;
}

String frame_limit_label(Frame_Limit limit) { return tr(name_of(limit).label); }

Frame_Limit next_frame_limit(Frame_Limit limit) {
    for (std::size_t i = 0; i < limit_names.size(); ++i)
        if (limit_names[i].limit == limit) return limit_names[(i + 1) % limit_names.size()].limit;
    return Frame_Limit::display;
}

void Frame_Pacer::set_limit(Frame_Limit limit_) {
    if (limit_ == limit) return;
    limit = limit_;
    next_due = -1;
}

void Frame_Pacer::set_display_rate(double hz) { display_rate = hz > 0 ? hz : 0; }

double Frame_Pacer::target_rate() const {
    if (limit == Frame_Limit::off) return 0;
    const double fixed = name_of(limit).rate;
    if (fixed > 0) return fixed;
    return display_rate > 0 ? display_rate : fallback_display_rate;
}

double Frame_Pacer::display_period() const { return 1.0 / (display_rate > 0 ? display_rate : fallback_display_rate); }

void Frame_Pacer::restart() { start_probe(warmup_frames); }

void Frame_Pacer::start_probe(int warmup) {
    probing = true;
    probe_intervals = -1 - warmup;
    recent_frames = 0;
    next_due = -1;
}

double Frame_Pacer::frame_shown(double, double swap_end) {
    const double previous_end = last_end;
    last_end = swap_end;
    if (limit == Frame_Limit::off) return 0;
    const double display_p = display_period();

    if (!probing && !paces && swap_end >= next_probe) start_probe(0);
    if (probing) {
        // Unpaced frames, timed from the first after any warm-up.
        if (probe_intervals < 0) {
            if (++probe_intervals == 0) probe_first_end = swap_end;
            return 0;
        }
        ++probe_intervals;
        const double mean = (swap_end - probe_first_end) / probe_intervals;
        const bool early = probe_intervals >= early_verdict_frames && mean < clearly_fast * display_p;
        if (!early && probe_intervals < probe_length) return 0;
        probing = false;
        paces = mean >= paced_fraction * display_p;
        next_probe = swap_end + reprobe_seconds;
        recent_frames = 0;
        next_due = -1;
    }

    const double target_p = 1.0 / target_rate();
    const bool sleeps = !paces || target_p > display_p * slower_than_display;
    if (!sleeps) {
        // Watch that the display goes on pacing: frames coming too fast mean
        // it stopped (a driver setting changed, the window moved).
        if (recent_frames++ == 0) recent_first_end = previous_end;
        if (recent_frames == watch_length) {
            const double mean = (swap_end - recent_first_end) / watch_length;
            recent_frames = 0;
            if (mean < paced_fraction * display_p) {
                paces = false;
                next_probe = swap_end + reprobe_seconds;
            } else {
                return 0;
            }
        } else {
            return 0;
        }
    }

    // The next frame begins a period after the last began; a frame that
    // ran late starts the count again rather than hurrying the ones after.
    next_due = next_due < 0 ? swap_end : next_due + target_p;
    if (next_due < swap_end) next_due = swap_end;
    double rest = next_due - swap_end;
    // With the display pacing too, waking a little early lets the swap
    // meet the refresh the frame is meant for.
    if (paces) rest -= display_p / 2;
    return std::max(0.0, rest);
}

}  // namespace Varno
