// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/headless.h"

#include "engine/core/engine.h"
#include "engine/platform/manual_clock.h"
#include "engine/video/recording_video.h"
#include "engine/platform/script_input.h"

namespace Varno {
namespace {

// Runs the engine on backends that record drawing, take scripted input and keep a clock moved by
// hand. The three casts reach those backends and give null when another kind is installed; the
// clock, input and clearing calls then do nothing, and draws gives an empty list. The rest reads
// or sets fields of the one engine object, so a run's state carries over to the next until reset
// is called.
Recording_Video* recording() { return dynamic_cast<Recording_Video*>(&get_Engine().video_backend()); }
Script_Input* script() { return dynamic_cast<Script_Input*>(&get_Engine().input_backend()); }
Manual_Clock* manual_clock() { return dynamic_cast<Manual_Clock*>(&get_Engine().clock_backend()); }

}  // namespace

namespace Headless {

void enable(const Point2i& window_size) {
    // When the engine is headless already, only the size changes and the backends with their
    // records stay in place.
    if (engine_is_recording())
        get_Engine().screen_size = window_size;
    else
        use_headless_engine(window_size);
}

bool enabled() { return engine_is_recording(); }

void advance_clock(float seconds) {
    if (Manual_Clock* clock = manual_clock()) clock->advance(seconds);
}

void inject_event(const SDL_Event& event) {
    if (Script_Input* input = script()) input->inject(event);
}

void set_key_held(int sdl_key, bool held) {
    if (Script_Input* input = script()) input->set_key_held(sdl_key, held);
}

void run_frame() { get_Game().run_frame(); }

void set_drawing(bool on) { get_Engine().draw_frames = on; }
bool drawing() { return get_Engine().draw_frames; }

const std::vector<Draw_Record>& draws() {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<Draw_Record> none;
    Recording_Video* video = recording();
    return video ? video->draws() : none;
}

void clear_draws() {
    if (Recording_Video* video = recording()) video->clear_draws();
}

const std::vector<String>& console_lines() {
    // Refilled on each call: a reference kept from an earlier call shows the new lines, so copy
    // the result to compare two moments.
    static std::vector<String> copy;
    const auto& lines = get_Engine().console_lines;
    copy.assign(lines.begin(), lines.end());
    return copy;
}
void clear_console() { get_Engine().console_lines.clear(); }

const std::vector<String>& warnings() { return get_Engine().warnings; }
void clear_warnings() { get_Engine().warnings.clear(); }

// clear_warnings empties the list of messages but leaves this record as it is.
void forget_told_problems() { get_Engine().warned.clear(); }

void reset() {
    Engine& engine = get_Engine();
    // The states go first because their on_pop may still draw, print or warn; the clearing below
    // then removes those traces too.
    engine.game.clear_states();
    engine.draw_frames = true;
    if (Script_Input* input = script()) input->clear();
    // Pads a test plugged in go with it.
    engine.joysticks.reset();
    engine.last_device = Input_Device();
    engine.text_input = false;
    clear_draws();
    engine.console_lines.clear();
    engine.warnings.clear();
    engine.warned.clear();
    engine.video.set_2d();
    engine.video.set_color(Color());
    engine.video.unapply_texture();
}

}  // namespace Headless

}  // namespace Varno
