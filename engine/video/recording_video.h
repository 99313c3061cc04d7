// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Video without a window: every draw is kept as a Draw_Record, in window
// pixels, so tests and tools can check the picture. Each frame starts a new
// record.
#pragma once

#include <vector>

#include "engine/video/video.h"
#include "engine/video/video_backend.h"

namespace Varno {

class Recording_Video : public Video_Backend {
public:
    bool start(String&) override { return true; }
    void stop() override {}
    std::optional<Point2i> desktop_size() const override { return std::nullopt; }
    bool set_video_mode(int width, int height, bool fullscreen, Point2i& size) override;
    bool window_open() const override { return false; }
    void set_caption(const String&) override {}
    void show_cursor(bool) override {}

    void begin_frame() override { records.clear(); }
    void clear(const Color&, const Point2i&) override {}
    void draw_quad(const Quad_Draw& quad) override;
    void draw_text(const Quad_Draw& quad, void*) override { draw_quad(quad); }
    void swap_buffers() override {}
    bool save_screenshot(const String&, const Point2i&) override { return false; }

    void release_texture(unsigned int) override {}
    void forget_text() override {}

    const std::vector<Draw_Record>& draws() const { return records; }
    void clear_draws() { records.clear(); }

private:
    std::vector<Draw_Record> records;
};

}  // namespace Varno
