/*
 * Turns the structures of a page pack into bytes and back, and checks counts and offsets against a
 * file size passed in as a number. Integers go through one pair of helpers that shift byte by
 * byte, so the stored layout does not depend on the host's byte order. A reader runs the count
 * check before it sizes a directory by that count, and the directory check before it fetches a
 * page by its entry.
 */
#include "player/foundation/pagepack/page_pack_format.h"

#include <algorithm>
#include <cstring>

namespace kav::foundation {
namespace {

// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void PutU32(std::byte* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFFu);
}

uint32_t GetU32(const std::byte* in) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

}  // namespace

bool IsPagePackTrailer(std::span<const std::byte> lastBytes) {
    if (lastBytes.size() != kPagePackTrailerSize) return false;
    return std::memcmp(lastBytes.data(), kPagePackTrailer.data(), kPagePackTrailerSize) == 0;
}

std::array<std::byte, kPagePackHeadSize> EncodePagePackHead(const TinerFile_head& head) {
    std::array<std::byte, kPagePackHeadSize> bytes{};
    // The order here is the order in the file, and DecodePagePackHead picks the fields by the same
    // indexes; change both together.
    const int32_t fields[] = {head.Count,  head.Width,  head.Height, head.bwidth,
                              head.rotate, head.effect, head.realwh};
    for (size_t i = 0; i < std::size(fields); ++i)
        PutU32(bytes.data() + 4 * i, static_cast<uint32_t>(fields[i]));
    return bytes;
}

TinerFile_head DecodePagePackHead(std::span<const std::byte, kPagePackHeadSize> bytes) {
    auto field = [&](size_t i) { return static_cast<int32_t>(GetU32(bytes.data() + 4 * i)); };
    return TinerFile_head{field(0), field(1), field(2), field(3), field(4), field(5), field(6)};
}

std::vector<TinerFileinfo> DecodePagePackDirectory(std::span<const std::byte> bytes) {
    // The division rounds down, so leftover bytes that do not fill an entry are ignored.
    std::vector<TinerFileinfo> entries(bytes.size() / kPagePackEntrySize);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::byte* entry = bytes.data() + i * kPagePackEntrySize;
        entries[i] = TinerFileinfo{GetU32(entry), GetU32(entry + 4)};
    }
    return entries;
}

std::vector<std::byte> BuildPagePackTail(const TinerFile_head& head,
                                         std::span<const TinerFileinfo> directory) {
    if (directory.empty()) throw std::out_of_range("a page pack needs at least one page");
    // The sign is tested first because the cast would turn a negative count into a huge size.
    if (head.Count < 0 || static_cast<size_t>(head.Count) != directory.size())
        throw std::out_of_range("page pack head count differs from its directory");
    std::vector<std::byte> tail(directory.size() * kPagePackEntrySize + kPagePackTailSize);
    std::byte* out = tail.data();
    for (const TinerFileinfo& entry : directory) {
        PutU32(out, entry.position);
        PutU32(out + 4, entry.size);
        out += kPagePackEntrySize;
    }
    const auto headBytes = EncodePagePackHead(head);
    out = std::copy(headBytes.begin(), headBytes.end(), out);
    std::memcpy(out, kPagePackTrailer.data(), kPagePackTrailerSize);
    return tail;
}

std::optional<std::string> FindPageCountFault(uint64_t fileSize, int32_t count) {
    if (fileSize < kPagePackTailSize) return "page pack too short for its head";
    if (count < 1) return "page pack head gives " + std::to_string(count) + " pages";
    // Widened before multiplying, so a large count cannot overflow 32 bits. Three pages need 3 x 8
    // + 35 = 59 bytes.
    const uint64_t tail = static_cast<uint64_t>(count) * kPagePackEntrySize + kPagePackTailSize;
    if (tail > fileSize)
        return "page pack directory of " + std::to_string(count) + " pages does not fit in the file";
    return std::nullopt;
}

std::optional<std::string> FindDirectoryFault(uint64_t fileSize, std::span<const TinerFileinfo> directory) {
    const uint64_t tail = directory.size() * kPagePackEntrySize + kPagePackTailSize;
    if (tail > fileSize) return "page pack directory does not fit in the file";
    const uint64_t dataEnd = fileSize - tail;
    for (size_t i = 0; i < directory.size(); ++i) {
        // Added in 64 bits, since two 32-bit values could wrap round to a small end. With 100
        // bytes of page data, a page at 90 may hold 10 bytes but not 11.
        const uint64_t end = uint64_t{directory[i].position} + directory[i].size;
        if (end > dataEnd)
            return "page " + std::to_string(i + 1) + " of the page pack lies outside its page data";
    }
    return std::nullopt;
}

}  // namespace kav::foundation
