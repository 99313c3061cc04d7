// pelmora --screenshot ROOM FILE.png [--door NAME] [--window WxH]
//
// Draws the room as the game shows it on entering it by the door (default:
// the room's first door) into a PNG of the window's size (default 1366x768),
// with the game's own drawing through OpenGL off screen, so it needs no
// display. Exit 0 when the picture was written, 1 when it could not be made,
// 2 for a bad command line.
#pragma once

int run_screenshot(int argc, char** argv);
