/*
 * Makes random GUIDs in braced registry form and checks the form of such text without looking at
 * its version or variant bits.
 */
#include "platform/win/guid.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

namespace kav::win {

std::string NewGuidText() {
    std::array<uint8_t, 16> bytes{};
    // Sixteen bytes from the kernel's generator, with no file and no buffer to fill.
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        // One generator per thread, so the fallback needs no lock.
        thread_local std::mt19937_64 fallback{std::random_device{}()};
        for (auto& b : bytes)
            b = static_cast<uint8_t>(fallback());
    }
    // Only the high half changes: 0xAB becomes 0x4B, so the third group starts with 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 38 characters and the closing null.
    char text[39];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

bool IsGuidText(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        char c = text[i];
        // Hyphens follow 8, 4, 4 and 4 digits, counted from index 1 after the brace.
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace kav::win
