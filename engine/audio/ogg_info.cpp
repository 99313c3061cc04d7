// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/ogg_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/file_read.h"

namespace Varno {
namespace {

// The bytes the library reads: a file opened without blocking, or memory;
// either way no further than `size`.
struct Source {
    const unsigned char* data = nullptr;
    int fd = -1;
    std::int64_t size = 0;
    // The read position for both kinds of source; the descriptor's own offset is never used.
    std::int64_t at = 0;
};

std::size_t source_read(void* out, std::size_t item, std::size_t count, void* from) {
    Source& s = *static_cast<Source*>(from);
    if (item == 0 || count == 0) return 0;
    // Cut to INT_MAX while still unsigned, then to what is left, so the result fits the signed
    // type and never passes size.
    const std::int64_t want =
        std::min<std::int64_t>(std::int64_t(std::min<std::size_t>(item * count, INT_MAX)), s.size - s.at);
    if (want <= 0) return 0;
    std::int64_t got = want;
    if (s.data) {
        std::memcpy(out, s.data + s.at, std::size_t(want));
    } else {
        const ssize_t n = ::pread(s.fd, out, std::size_t(want), off_t(s.at));
        // As with fread, 0 items stands for both the end and a failed read.
        if (n <= 0) return 0;
        got = n;
    }
    s.at += got;
    return std::size_t(got) / item;
}

int source_seek(void* from, ogg_int64_t offset, int whence) {
    Source& s = *static_cast<Source*>(from);
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.at : whence == SEEK_END ? s.size : -1;
    // Compared without adding, so a huge offset cannot overflow. With size 100, SEEK_END and -10
    // give 90, while +1 is refused as 1 > 0; an unknown whence has base -1 and fails too.
    if (base < 0 || offset < -base || offset > s.size - base) return -1;
    s.at = base + offset;
    return 0;
}

long source_tell(void* from) { return long(static_cast<Source*>(from)->at); }

bool read_vorbis(Source& source, Ogg_Info& info) {
    // No close callback: ov_clear leaves the descriptor to read_ogg_info, which opened it.
    const ov_callbacks callbacks{source_read, source_seek, nullptr, source_tell};
    OggVorbis_File file{};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* vorbis = ov_info(&file, -1);
    const bool ok = vorbis && vorbis->rate > 0 && vorbis->rate <= INT_MAX && vorbis->channels > 0;
    if (ok) {
        info.rate = int(vorbis->rate);
        info.channels = vorbis->channels;
        const ogg_int64_t samples = ov_pcm_total(&file, -1);
        // 132300 samples at 44100 Hz make 3 seconds; a negative total, the library's error,
        // becomes 0.
        info.seconds = samples > 0 ? float(double(samples) / double(vorbis->rate)) : 0.0f;
    }
    ov_clear(&file);
    return ok;
}

// Starts from the last, highest byte: 44 AC 00 00 in hex gives 0xAC44, or 44100.
std::uint64_t little_endian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

bool read_ogg_info(const String& path, Ogg_Info& info) {
    // Never blocks on a FIFO or a device, and reads a regular file only.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) <= File_Read::max_asset_bytes) {
        Source source;
        source.fd = fd;
        source.size = st.st_size;
        ok = read_vorbis(source, info);
    }
    ::close(fd);
    return ok;
}

bool read_ogg_info(const unsigned char* data, std::size_t size, Ogg_Info& info) {
    Source source;
    source.data = data;
    source.size = std::int64_t(size);
    return read_vorbis(source, info);
}

bool read_wav_head(const unsigned char* head, std::size_t size, Ogg_Info& info) {
    const auto is = [&](std::size_t at, const char* text) {
        const std::size_t len = std::strlen(text);
        // The length is checked first, so a text that would run past the end simply does not
        // match.
        return at + len <= size && std::memcmp(&head[at], text, len) == 0;
    };
    if (!is(0, "RIFF") || !is(8, "WAVE")) return false;
    // Chunks follow the header; the "fmt " one gives channels and rate.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint64_t chunk = little_endian(&head[at + 4], 4);
        if (is(at, "fmt ")) {
            // Id, size and format tag take 10 bytes, channels 2 and rate 4, hence 16.
            if (at + 16 > size) return false;
            info.channels = int(little_endian(&head[at + 10], 2));
            info.rate = int(little_endian(&head[at + 12], 4));
            return true;
        }
        // The loop condition keeps size - at - 8 from wrapping. A chunk reaching past the head
        // ends the search.
        if (chunk > size - at - 8) return false;
        // Chunks are padded to an even length: one of 5 bytes moves at by 8 + 5 + 1 = 14.
        at += 8 + std::size_t(chunk) + std::size_t(chunk & 1);
    }
    return false;
}

}  // namespace Varno
