// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Varno::File_Read {
namespace {

// Called once S_ISREG has failed, so the last return covers any kind not listed above it. The
// words follow the file's name in a message.
String kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// On ok, `fd` is open and the caller must close it; on any other status it is -1 and nothing is
// left open.
Result open_checked(const String& path, std::size_t limit, const String& what, int& fd) {
    Result r;
    fd = -1;
    // An empty path keeps the defaults: missing, with an empty `problem`.
    if (path.empty()) return r;
    // O_NONBLOCK: opening a FIFO with no writer would wait forever.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is no folder, so nothing can lie there.
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = Status::missing;
            r.problem = "does not exist";
        } else if (errno == ELOOP) {
            // Links that lead back to themselves: something is there.
            r.status = Status::unreadable;
            r.problem = "is a loop of symbolic links";
        } else {
            r.status = Status::unreadable;
            r.problem = "cannot be opened: " + String(std::strerror(errno));
        }
        return r;
    }
    struct stat st {};
    // Asked of the descriptor, not the path: the file examined is the one read, even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        r.status = Status::unreadable;
        r.problem = "cannot be examined: " + String(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        r.status = Status::not_regular;
        r.problem = kind_of(st.st_mode);
    } else if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
        // A file of exactly `limit` bytes passes.
        r.status = Status::too_large;
        r.problem = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(limit) + " " + what +
                    " may have";
    } else {
        r.status = Status::ok;
        return r;
    }
    ::close(fd);
    fd = -1;
    return r;
}

}  // namespace

Result read(const String& path, std::size_t limit, const String& what) {
    int fd = -1;
    Result r = open_checked(path, limit, what, fd);
    if (!r.ok()) return r;
    // Back to blocking reads: a regular file never waits, and a file that
    // grows after the check is still read only up to the limit.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal came before any byte was read; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = Status::unreadable;
            r.problem = "cannot be read: " + String(std::strerror(errno));
            // A failed result never carries part of a file.
            r.text.clear();
            break;
        }
        // End of file; an empty file is ok with an empty text.
        if (n == 0) break;
        // Tested before appending, so the text never exceeds `limit`: with 100000, a read of 65536
        // is kept, and 40000 more would make 105536 and fails.
        if (r.text.size() + std::size_t(n) > limit) {
            r.status = Status::too_large;
            r.problem = "grew past the " + std::to_string(limit) + " bytes " + what + " may have";
            r.text.clear();
            break;
        }
        r.text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return r;
}

Result check(const String& path, std::size_t limit, const String& what) {
    int fd = -1;
    Result r = open_checked(path, limit, what, fd);
    if (fd >= 0) ::close(fd);
    return r;
}

void skip_byte_order_mark(String& text) {
    // A text shorter than three bytes compares unequal and stays as it is; one mark at most is
    // removed.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

}  // namespace Varno::File_Read
