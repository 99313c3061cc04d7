// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/ogg_info.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <vector>

namespace Varno {
namespace {

constexpr std::size_t page_header_bytes = 27;
constexpr std::size_t granule_offset = 6;
constexpr std::size_t segment_count_offset = 26;
// In the identification packet: type 1, "vorbis", version, channels, rate.
constexpr std::size_t channels_offset = 11;
constexpr std::size_t rate_offset = 12;
// A page is at most 65,307 bytes: the tail holds at least the last whole one.
constexpr std::size_t first_page_bytes = 4096;
constexpr std::size_t tail_bytes = 2 * 65536;
constexpr std::uint64_t no_granule = ~std::uint64_t(0);  // a page where no packet ends

std::uint64_t little_endian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

bool read_ogg_head(const unsigned char* head, std::size_t size, Ogg_Info& info) {
    if (size < page_header_bytes || std::memcmp(head, "OggS", 4) != 0) return false;
    const std::size_t packet = page_header_bytes + head[segment_count_offset];
    if (packet + rate_offset + 4 > size || head[packet] != 1 || std::memcmp(&head[packet + 1], "vorbis", 6) != 0)
        return false;
    info.channels = head[packet + channels_offset];
    info.rate = int(little_endian(&head[packet + rate_offset], 4));
    return info.rate > 0;
}

bool read_ogg_last_granule(const unsigned char* data, std::size_t size, std::uint64_t& granule) {
    if (size < page_header_bytes) return false;
    for (std::size_t i = size - page_header_bytes + 1; i-- > 0;) {
        if (std::memcmp(&data[i], "OggS", 4) != 0) continue;
        const std::uint64_t at = little_endian(&data[i + granule_offset], 8);
        if (at == no_granule) continue;
        granule = at;
        return true;
    }
    return false;
}

bool read_wav_head(const unsigned char* head, std::size_t size, Ogg_Info& info) {
    const auto is = [&](std::size_t at, const char* text) {
        const std::size_t len = std::strlen(text);
        return at + len <= size && std::memcmp(&head[at], text, len) == 0;
    };
    if (!is(0, "RIFF") || !is(8, "WAVE")) return false;
    // Chunks follow the header; the "fmt " one gives channels and rate.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint64_t chunk = little_endian(&head[at + 4], 4);
        if (is(at, "fmt ")) {
            if (at + 16 > size) return false;
            info.channels = int(little_endian(&head[at + 10], 2));
            info.rate = int(little_endian(&head[at + 12], 4));
            return true;
        }
        if (chunk > size - at - 8) return false;
        at += 8 + std::size_t(chunk) + std::size_t(chunk & 1);
    }
    return false;
}

bool read_ogg_info(const String& path, Ogg_Info& info) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The first page and the end of the file say all; the music is read
    // before the title's first frame, so not the whole of it.
    std::vector<unsigned char> head(first_page_bytes);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    if (!read_ogg_head(head.data(), head.size(), info)) return false;
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < std::streamoff(page_header_bytes)) return false;
    // The last page that ends a packet gives the number of samples; it is
    // nearly always among the last pages, and the whole file is searched
    // only when it is not.
    for (std::streamoff from = std::max<std::streamoff>(0, size - std::streamoff(tail_bytes));; from = 0) {
        std::vector<unsigned char> data(std::size_t(size - from));
        in.clear();
        in.seekg(from);
        if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) return false;
        info.seconds = 0;
        std::uint64_t granule = 0;
        if (read_ogg_last_granule(data.data(), data.size(), granule)) {
            info.seconds = float(double(granule) / double(info.rate));
            return true;
        }
        if (from == 0) return true;
    }
}

}  // namespace Varno
