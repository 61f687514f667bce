/*
 * Collects received bytes and cuts them after each IEND chunk. `Feed` walks from chunk to chunk by
 * their lengths, and `parsed_` keeps the place between calls, so whole chunks are not walked
 * again. Chunk contents and checksums are not examined.
 */
#include "player/render/canvas/png_stream.h"

#include <algorithm>
#include <cstring>

namespace kav::render::canvas {

namespace {

constexpr std::byte kSignature[8] = {std::byte{0x89}, std::byte{'P'},  std::byte{'N'},  std::byte{'G'},
                                     std::byte{0x0D}, std::byte{0x0A}, std::byte{0x1A}, std::byte{0x0A}};

// The bytes 00 00 01 02 give 258.
uint32_t BigEndian(const std::byte* p) {
    return (std::to_integer<uint32_t>(p[0]) << 24) | (std::to_integer<uint32_t>(p[1]) << 16) |
           (std::to_integer<uint32_t>(p[2]) << 8) | std::to_integer<uint32_t>(p[3]);
}

}  // namespace

PngStreamError PngStreamSplitter::Feed(std::span<const std::byte> bytes,
                                       std::vector<std::vector<std::byte>>& out) {
    if (error_ != PngStreamError::None) return error_;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    for (;;) {
        if (parsed_ == 0) {
            // Compares as many bytes as have arrived, so a wrong first byte is refused at once.
            const size_t have = std::min(buffer_.size(), sizeof(kSignature));
            if (std::memcmp(buffer_.data(), kSignature, have) != 0) return error_ = PngStreamError::NotPng;
            if (have < sizeof(kSignature)) return PngStreamError::None;
            parsed_ = sizeof(kSignature);
        }
        if (buffer_.size() < parsed_ + 8) break;
        const uint64_t length = BigEndian(buffer_.data() + parsed_);
        // Chunk lengths are limited to 2^31 - 1 by the format.
        if (length > 0x7FFFFFFFu) return error_ = PngStreamError::NotPng;
        // The 12 bytes are length, type and checksum, 4 each. A 13-byte first chunk after the
        // signature ends at 8 + 12 + 13 = 33.
        const uint64_t end = parsed_ + 12 + length;
        // Tests the announced end, so an oversized chunk is refused before its data is buffered.
        if (end > limit_) return error_ = PngStreamError::TooLarge;
        if (buffer_.size() < end) break;
        const bool last = std::memcmp(buffer_.data() + parsed_ + 4, "IEND", 4) == 0;
        parsed_ = static_cast<size_t>(end);
        if (!last) continue;
        out.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(parsed_));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(parsed_));
        parsed_ = 0;
        // Bytes left over begin the next file, and the loop goes on with them.
        if (buffer_.empty()) break;
    }
    if (buffer_.size() > limit_) return error_ = PngStreamError::TooLarge;
    return PngStreamError::None;
}

}  // namespace kav::render::canvas
