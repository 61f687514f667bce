/*
 * Decodes a monitor's EDID block into maker id, product code, name and preferred size. Fixed
 * offsets give the ids, and a walk over the descriptors gives the rest.
 */
#include "envcheck/probe/edid.h"

#include <algorithm>
#include <array>

namespace kav::envcheck {

std::optional<EdidInfo> ParseEdid(std::span<const uint8_t> bytes) {
    static constexpr std::array<uint8_t, 8> kHeader = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    if (bytes.size() < 128 || !std::equal(kHeader.begin(), kHeader.end(), bytes.begin())) return std::nullopt;
    EdidInfo info;
    // Three five-bit letters are packed high byte first, with 1 for "A": 0x10AC splits into 4, 5
    // and 12, giving "DEL".
    const unsigned id = (unsigned{bytes[8]} << 8) | bytes[9];
    for (int shift : {10, 5, 0}) {
        const unsigned letter = (id >> shift) & 0x1F;
        if (letter >= 1 && letter <= 26) info.manufacturer += static_cast<char>('A' + letter - 1);
    }
    info.productCode = static_cast<uint16_t>(bytes[10] | (bytes[11] << 8));
    // Visits the four descriptors at 54, 72, 90 and 108.
    for (std::size_t d = 54; d + 18 <= 126; d += 18) {
        const auto block = bytes.subspan(d, 18);
        if (block[0] != 0 || block[1] != 0) {
            if (info.preferredWidth == 0) {  // a detailed timing: the first is the preferred mode
                // The low eight bits and the upper four are stored apart: 0x80 with a high nibble
                // of 7 gives 0x780, or 1920.
                info.preferredWidth = block[2] | ((block[4] >> 4) << 8);
                info.preferredHeight = block[5] | ((block[7] >> 4) << 8);
            }
            continue;
        }
        if (block[3] != 0xFC) continue;  // display product name
        std::string name(reinterpret_cast<const char*>(block.data()) + 5, 13);
        // A name shorter than 13 bytes ends with a newline and is padded with spaces.
        name = name.substr(0, name.find('\n'));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
            name.pop_back();
        info.monitorName = name;
    }
    return info;
}

}  // namespace kav::envcheck
