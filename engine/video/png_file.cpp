// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/video/png_file.h"

#include <png.h>

#include <cstring>

namespace Varno {

namespace {

// The picture of an image whose header has been read (or `begun` is false).
Png_Picture finish(png_image& image, bool begun, int max_side) {
    Png_Picture picture;
    if (!begun) {
        picture.problem = image.message[0] ? image.message : "not a PNG file";
        png_image_free(&image);
        return picture;
    }
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(max_side) ||
        image.height > png_uint_32(max_side)) {
        picture.problem = "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                          " pixels is larger than " + std::to_string(max_side) + " on a side";
        png_image_free(&image);
        return picture;
    }
    // Straight (not premultiplied) RGBA in the file's own gamma: the bytes
    // an RGBA file holds come out unchanged.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        picture.problem = image.message[0] ? image.message : "a damaged PNG file";
        png_image_free(&image);
        return picture;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(rgba);
    return picture;
}

}  // namespace

Png_Picture read_png(const String& path, int max_side) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const bool begun = png_image_begin_read_from_file(&image, path.c_str()) != 0;
    return finish(image, begun, max_side);
}

Png_Picture read_png_bytes(const String& bytes, int max_side) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const bool begun = png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0;
    return finish(image, begun, max_side);
}

}  // namespace Varno
