// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file the game did not write itself (rooms, settings, resource
// lists, input scripts, pictures, fonts, sounds) without trusting it: opened
// without blocking (a FIFO or a device never holds start-up), checked to be a
// regular file within a size limit before a byte is read, and read only up
// to that limit (a sparse 2 GB file costs nothing).
#pragma once

#include <cstddef>

#include "engine/core/types.h"

namespace Varno::File_Read {

enum class Status {
    ok,
    missing,      // nothing there (a dangling symbolic link included)
    not_regular,  // a folder, FIFO, device or socket
    too_large,
    unreadable,  // no permission, or the read failed
};

struct Result {
    Status status = Status::missing;
    String text;
    // Why it was not read, for a message that names the file: "is a folder",
    // "is 3000000000 bytes, more than the 33554432 a room file may have".
    String problem;
    bool ok() const { return status == Status::ok; }
};

// Limits of the files the game reads.
constexpr std::size_t max_room_bytes = std::size_t(32) << 20;
constexpr std::size_t max_list_bytes = std::size_t(1) << 20;     // settings, asset lists, progress
constexpr std::size_t max_script_bytes = std::size_t(64) << 20;  // input scripts
constexpr std::size_t max_asset_bytes = std::size_t(64) << 20;   // pictures, fonts, sounds

// `what` names the kind of file in the message ("a room file").
Result read(const String& path, std::size_t limit, const String& what = "the file");

// The same checks without keeping the bytes: ok when `path` could be read.
Result check(const String& path, std::size_t limit, const String& what = "the file");

// A UTF-8 byte-order mark at the start of a text is not part of its first line.
void skip_byte_order_mark(String& text);

}  // namespace Varno::File_Read
