// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/screenshot.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace Varno {
namespace {

// The frame as a PNG into `file`; libpng's errors come back through longjmp,
// so nothing here is changed after setjmp.
bool write_png(FILE* file, int w, int h, const std::vector<unsigned char>& pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &pixels[std::size_t(y) * std::size_t(w) * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<unsigned char> read_gl_pixels(int w, int h, bool upside_down) {
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(upside_down ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, unless the frame was drawn upside down.
    if (!upside_down)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(&pixels[std::size_t(y) * std::size_t(w) * 4],
                             &pixels[std::size_t(y + 1) * std::size_t(w) * 4],
                             &pixels[std::size_t(h - 1 - y) * std::size_t(w) * 4]);
    // The window's alpha channel means nothing on screen.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool write_png_file(const String& path, int w, int h, const std::vector<unsigned char>& pixels) {
    // Never through a link at the name: the picture goes where it is asked.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return false;
    }
    if (!write_png(file, w, h, pixels)) {
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    return std::fclose(file) == 0;
}

}  // namespace Varno
