// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own picture check and demo: a checker-textured quad and a
// line of text, drawn the same way in a window and headless.
#pragma once

#include "engine/core/gamestate.h"
#include "engine/core/types.h"

namespace Varno {

constexpr const char* engine_self_test_flag = "--engine-selftest";
// A texture name no database lists, so the stand-in checker is drawn.
constexpr const char* self_test_texture = "engine_selftest_checker";
// The game's name.
String self_test_text();

// Where the picture goes, in window pixels.
struct Self_Test_Layout {
    Point2f quad_upper_left{32, 32};
    Point2f quad_lower_right{288, 288};
    Point2f text_position{320, 32};
};

// Draws the picture in the current frame.
void draw_engine_self_test(const Self_Test_Layout& layout = Self_Test_Layout());
// Draws it in the open window for a few frames, saves a screenshot and
// returns 0 when it was written.
int run_engine_self_test(const String& out_png);
Gamestate make_engine_demo_state();

}  // namespace Varno
