// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the parts of the OpenGL backend share: making textures from
// pictures, the stand-in picture, and the drawing state of a context.
#pragma once

#include <vector>

#include "SDL.h"
#include "engine/core/types.h"

namespace Varno {

// The stand-in picture: a 2 x 2 checker of 4-pixel squares.
constexpr int placeholder_size = 8;

// A texture of w x h tight RGBA rows, nearest sampled and clamped; left bound.
unsigned int make_gl_texture(int w, int h, const void* rgba);
// Converts any surface to a GL texture; frees nothing of the source.
unsigned int texture_from_surface(SDL_Surface* source, int& w, int& h);
std::vector<unsigned char> placeholder_pixels();
// The picture a texture shows, from its file or the stand-in's checker;
// empty when the file cannot be read (last_picture_problem says why).
std::vector<unsigned char> texture_pixels(const String& path, bool placeholder, int& w, int& h);
String& last_picture_problem();
// Texture coordinates past a picture's edge clamp in a texture of its own;
// in the atlas they would reach the neighbours.
inline bool within_picture(const Point2f& p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

// GL state for a fresh context.
void init_gl_state();
// Everything is drawn in window pixels, y down; views only scissor. Upside
// down, the first row of the picture is GL's row 0.
void pixel_projection(const Point2i& screen, bool upside_down = false);

}  // namespace Varno
