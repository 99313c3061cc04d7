// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora --screenshot ROOM FILE.png [--door NAME] [--window WxH]
//
// Draws the room as the game shows it on entering it by the door (default:
// the room's start) into a PNG of the window's size (default 1366x768),
// with the game's own drawing through OpenGL off screen, so it needs no
// display. Exit 0 when the picture was written, 1 when it could not be made,
// 2 for a bad command line.
#pragma once

#include <optional>

#include "engine/core/types.h"

struct Screenshot_Options {
    Varno::String room, file, door;
    Varno::Point2i window{1366, 768};
};

// The options, or nullopt with `error` set: a room that is not there or a
// door it does not have is refused here.
std::optional<Screenshot_Options> parse_screenshot_options(int argc, char** argv, Varno::String& error);
int run_screenshot(int argc, char** argv);
