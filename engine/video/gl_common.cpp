// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/gl_common.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/core/file_read.h"
#include "engine/video/png_file.h"

namespace Varno {
namespace {
constexpr int placeholder_square = 4;

// Any surface as tight RGBA rows; empty when it cannot be converted.
std::vector<unsigned char> rgba_pixels(SDL_Surface* source, int& w, int& h) {
    // Set before the conversion, so the caller has the source's size even when the result is
    // empty.
    w = source->w;
    h = source->h;
    // Byte order R, G, B, A whatever the machine; the alpha is copied, not
    // blended.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    SDL_LockSurface(rgba);
    // Rows may be padded; copy them tight.
    std::vector<unsigned char> tight(std::size_t(w) * std::size_t(h) * 4);
    // The surface steps by its pitch, the copy by w * 4: at w = 3, row 2 goes to byte 24.
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<unsigned char*>(rgba->pixels) + std::size_t(y) * rgba->pitch, std::size_t(w) * 4,
                    tight.data() + std::size_t(y) * std::size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tight;
}
}  // namespace

unsigned int make_gl_texture(int w, int h, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // The settings below go to the bound texture. GL's default minifying filter wants mipmaps;
    // with none uploaded the texture would be incomplete.
    glBindTexture(GL_TEXTURE_2D, name);
    // Pixel art stays crisp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL copies the pixels during this call, so the caller may free them afterwards.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

// GL never names a texture 0, so 0 can stand for a failed conversion here.
unsigned int texture_from_surface(SDL_Surface* source, int& w, int& h) {
    const std::vector<unsigned char> pixels = rgba_pixels(source, w, h);
    return pixels.empty() ? 0 : make_gl_texture(w, h, pixels.data());
}

std::vector<unsigned char> placeholder_pixels() {
    std::vector<unsigned char> pixels(placeholder_size * placeholder_size * 4);
    for (int y = 0; y < placeholder_size; ++y)
        for (int x = 0; x < placeholder_size; ++x) {
            // Pixel (5, 2) has 1 + 0, odd, and is black; (5, 6) has 1 + 1, even, and is magenta.
            const bool magenta = ((x / placeholder_square) + (y / placeholder_square)) % 2 == 0;
            unsigned char* p = &pixels[std::size_t(y * placeholder_size + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    return pixels;
}

// One string shared by writer and readers. A successful read leaves the old text in place, so it
// means something only right after a failure.
String& last_picture_problem() {
    static String problem;
    return problem;
}

std::vector<unsigned char> texture_pixels(const String& path, bool placeholder, int& w, int& h) {
    if (!placeholder) {
        if (!File_Read::check(path, File_Read::max_asset_bytes).ok()) return {};
        Png_Picture picture = read_png(path);
        w = picture.width;
        h = picture.height;
        if (picture.rgba.empty()) last_picture_problem() = picture.problem;
        // A member is not moved by a plain return; without std::move the whole picture would be
        // copied.
        return std::move(picture.rgba);
    }
    w = h = placeholder_size;
    return placeholder_pixels();
}

void init_gl_state() {
    // With no depth test, whatever is drawn later covers what came before, so drawing order
    // decides.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    // Turning the projection upside down reverses the quads' winding; culling would then drop them
    // in one of the two cases.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The texel is multiplied by the vertex colour: white leaves the picture as it is.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

void pixel_projection(const Point2i& screen, bool upside_down) {
    glViewport(0, 0, screen.x, screen.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho's third argument is the bottom edge. With 0 there, y = 0 lands on GL's lowest row;
    // with screen.y there, it lands on the highest.
    if (upside_down)
        glOrtho(0, screen.x, 0, screen.y, -1, 1);
    else
        glOrtho(0, screen.x, screen.y, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace Varno
