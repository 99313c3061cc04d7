// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/texture_names.h"

using Varno::Point2i;
using Varno::String;
using Varno::Vector2f;

Animation::Animation(const String& texture_name_, const Vector2f& frame_size_, const Point2i& sheet_size_,
                     std::vector<Point2i> frames_, float seconds_per_frame_)
    : texture_name(texture_name_),
      texture_id(texture_name_.empty() ? 0 : Varno::texture_id_for(texture_name_)),
      frame_size(frame_size_),
      sheet_size(sheet_size_),
      frames(std::move(frames_)),
      seconds_per_frame(seconds_per_frame_) {
    // Keeps the list from ever being empty, which current_frame needs: size() - 1 would wrap round
    // at zero. It also comes before the loop length, so the added frame is counted.
    if (frames.empty()) frames.push_back(Point2i(0, 0));
    loop_length = seconds_per_frame * static_cast<float>(frames.size());
}

Animation::Animation(const String& texture_name_) : Animation(texture_name_, Vector2f(1, 1), Point2i(1, 1)) {}

void Animation::advance(float seconds) {
    clock += seconds;
    // Written as a negation so that a NaN length stops the clock too, as zero and negative ones
    // do.
    if (!(loop_length > 0)) {
        clock = 0;
        return;
    }
    // With four frames of 0.2 s the loop is 0.8 s, so a clock of 0.9 wraps to about 0.1.
    if (clock >= loop_length) clock = std::fmod(clock, loop_length);
}

std::size_t Animation::current_frame() const {
    if (!(seconds_per_frame > 0)) return 0;
    const float index = std::floor(clock / seconds_per_frame);
    if (!(index >= 0)) return 0;
    // Rounding in the division can give an index one past the end, so it is held to the last
    // frame.
    return std::min(static_cast<std::size_t>(index), frames.size() - 1);
}
