#pragma once
// Builders of firmware files for the tests: every byte is placed here by hand, following the formats.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kav::vp::testing {

inline void PutLe16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void PutText(std::vector<uint8_t>& b, std::size_t at, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        b[at + i] = static_cast<uint8_t>(text[i]);
}

// A package of `size` zero bytes with the common header filled: type, layout, release flag, model
// type 0x1234, version "1.2.3.45" and date-time "2021-05-09 10:11:12".
inline std::vector<uint8_t> PackageHeader(uint8_t fileType, uint8_t layout, std::size_t size,
                                          bool release = true) {
    std::vector<uint8_t> b(size, 0);
    b[0] = fileType;
    b[1] = layout;
    b[2] = release ? 0x80 : 0x7F;  // the other flag bits are not read
    PutLe16(b, 0x12, 0x1234);
    PutText(b, 0x14, "1.2.3.45");
    PutText(b, 0x1C, "2021-05-09 10:11:12");
    return b;
}

// A fixed-slot entry: present flag 1, length, offset, then the trailing bytes given.
inline void PutSlotEntry(std::vector<uint8_t>& b, std::size_t at, uint32_t length, uint32_t offset,
                         std::initializer_list<uint8_t> tail = {}) {
    b[at] = 1;
    PutLe32(b, at + 1, length);
    PutLe32(b, at + 5, offset);
    std::size_t i = at + 9;
    for (uint8_t v : tail)
        b[i++] = v;
}

// A typed entry at index i.
inline void PutTypedEntry(std::vector<uint8_t>& b, std::size_t i, uint8_t kind, uint32_t length,
                          uint32_t offset, std::initializer_list<uint8_t> dateHwSwFn, uint32_t flashAddr,
                          uint16_t sectors) {
    const std::size_t at = 0x31 + 21 * i;
    b[at] = kind;
    PutLe32(b, at + 1, length);
    PutLe32(b, at + 5, offset);
    std::size_t k = at + 9;
    for (uint8_t v : dateHwSwFn)
        b[k++] = v;
    PutLe32(b, at + 15, flashAddr);
    PutLe16(b, at + 19, sectors);
}

}  // namespace kav::vp::testing
