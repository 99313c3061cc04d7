// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of one entity: a texture sheet laid out in cells, the frames
// taken from it, and a clock that picks the frame to show. The clock is the
// entity's state (its footsteps follow the frames); drawing a frame is the
// painter's (entities/entity_painter.h).
#pragma once

#include <vector>

#include "engine/core/types.h"
#include "world/direction.h"

class Animation {
public:
    static constexpr float default_seconds_per_frame = 0.2f;

    // An empty frame list becomes the single frame (0, 0).
    Animation(const Varno::String& texture_name, const Varno::Vector2f& frame_size, const Varno::Point2i& sheet_size,
              std::vector<Varno::Point2i> frames = {}, float seconds_per_frame = default_seconds_per_frame);
    // Name only: one 1 x 1 frame of a 1 x 1 sheet.
    explicit Animation(const Varno::String& texture_name);

    // Runs the clock, wrapping it at the loop length as often as needed.
    void advance(float seconds);
    void reset() { clock = 0; }

    // Index into the frame list of the frame the clock points at.
    std::size_t current_frame() const;

    const Varno::String& get_texture_name() const { return texture_name; }
    // The id the name stands for (engine/core/texture_names.h), found when
    // the picture is made; 0 for no name. The video looks the picture up by it.
    unsigned int get_texture_id() const { return texture_id; }
    const Varno::Vector2f& get_frame_size() const { return frame_size; }
    const Varno::Point2i& get_sheet_size() const { return sheet_size; }
    const std::vector<Varno::Point2i>& get_frames() const { return frames; }
    float get_seconds_per_frame() const { return seconds_per_frame; }
    float get_clock() const { return clock; }
    float get_loop_length() const { return loop_length; }

private:
    Varno::String texture_name;
    unsigned int texture_id = 0;
    Varno::Vector2f frame_size;
    Varno::Point2i sheet_size;
    std::vector<Varno::Point2i> frames;
    float seconds_per_frame = default_seconds_per_frame;
    float clock = 0;
    float loop_length = 0;
};
