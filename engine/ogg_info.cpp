/*
 * Reads the channel count, sample rate and length of an Ogg Vorbis file from its page headers,
 * without decoding sound. The whole file is loaded; its first packet gives the format, then a
 * search back from the end finds the sample count.
 */
#include "engine/ogg_info.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace Varno {
namespace {

constexpr std::size_t page_header_bytes = 27;
constexpr std::size_t granule_offset = 6;
constexpr std::size_t segment_count_offset = 26;
// In the identification packet: type 1, "vorbis", version, channels, rate.
constexpr std::size_t channels_offset = 11;
constexpr std::size_t rate_offset = 12;
constexpr std::uint64_t no_granule = ~std::uint64_t(0);  // a page where no packet ends

std::uint64_t little_endian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    // Starts at the highest byte: 44 AC 00 00 in hex gives 44100.
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

}  // namespace

bool read_ogg_info(const String& path, Ogg_Info& info) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < page_header_bytes || std::memcmp(data.data(), "OggS", 4) != 0) return false;
    // The header is followed by one length byte per segment, so with one segment the packet starts
    // at byte 28.
    const std::size_t packet = page_header_bytes + data[segment_count_offset];
    if (packet + rate_offset + 4 > data.size() || data[packet] != 1 || std::memcmp(&data[packet + 1], "vorbis", 6) != 0)
        return false;
    info.channels = data[packet + channels_offset];
    info.rate = int(little_endian(&data[packet + rate_offset], 4));
    // Also refuses rates too large for an int, which turn negative. The channels and rate are
    // already written by then.
    if (info.rate <= 0) return false;
    // The last page that ends a packet gives the number of samples.
    info.seconds = 0;
    // The first i tried is size - 27, the last place a whole header fits; the size check above
    // keeps this from wrapping.
    for (std::size_t i = data.size() - page_header_bytes + 1; i-- > 0;) {
        if (std::memcmp(&data[i], "OggS", 4) != 0) continue;
        const std::uint64_t granule = little_endian(&data[i + granule_offset], 8);
        if (granule == no_granule) continue;
        // 441000 samples at 44100 Hz give 10 seconds. If no page has a count, the length stays 0
        // and the read still succeeds.
        info.seconds = float(double(granule) / double(info.rate));
        break;
    }
    return true;
}

}  // namespace Varno
