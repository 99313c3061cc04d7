// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/notice.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/video/fonts.h"
#include "engine/video/video.h"

namespace Varno {

void show_notice(const String& text) {
    // A new notice replaces the one showing and starts the time over.
    Engine& engine = get_Engine();
    engine.notice = text;
    engine.notice_until = engine.clock_backend().seconds() + notice_seconds;
}

String current_notice() {
    Engine& engine = get_Engine();
    // Nothing clears the text when its time is up; each read checks the clock instead. Set at
    // 12.0, it is still returned at 16.9 and no longer at 17.0.
    if (engine.notice.empty() || engine.clock_backend().seconds() >= engine.notice_until) return {};
    return engine.notice;
}

void draw_notice() {
    const String text = current_notice();
    if (text.empty()) return;
    Engine& engine = get_Engine();
    Video& video = engine.video;
    // The state's own view is put back at the end, so drawing the notice does not change it.
    const View_2D before = video.get_view();
    video.set_2d();
    const Font& font = get_Fonts()["multitude_native"];
    const Point2f screen(float(engine.screen_size.x), float(engine.screen_size.y));
    const float margin = 6;
    const float h = font.get_text_height() + 2 * margin;
    // Never wider than the window. Text 100 wide gives a bar of 124, which starts at 338 in a
    // window of 800.
    const float w = std::min(screen.x, font.get_text_width(text) + 4 * margin);
    const float left = (screen.x - w) / 2;
    const Color back(0.85f, 0.35f, 0.05f, 0.05f);
    const String untextured;
    video.draw_quad({Point2f(left, 0), Point2f(left + w, 0), Point2f(left + w, h), Point2f(left, h)},
                    {Point2f(0, 0), Point2f(1, 0), Point2f(1, 1), Point2f(0, 1)}, {back, back, back, back},
                    &untextured);
    font.render_text(text, Point2f(screen.x / 2, margin), Color(1, 1, 0.95f, 0.8f), 1);
    video.set_view(before);
}

}  // namespace Varno
