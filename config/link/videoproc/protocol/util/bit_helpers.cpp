/*
 * Reads and changes single bits with range checks in front of every shift, since shifting by a
 * negative or too large count is undefined in C++. The test and mask functions clamp negative bit
 * numbers to 0, while the setters ignore them.
 */
#include "config/link/videoproc/protocol/util/bit_helpers.h"

#include <algorithm>
#include <cstdlib>

namespace kav::vp {

bool TestWordBit(uint16_t value, int n) {
    if (n >= 16) return false;
    return (value >> std::max(n, 0)) & 1U;
}

int LowestSetBit(uint16_t value) {
    for (int n = 0; n < 16; ++n) {
        if (value & (1U << n)) return n;
    }
    // TestWordBit and MaskWordBit accept this 16 and answer false and 0, so the result can be
    // passed on unchecked.
    return 16;
}

uint16_t MaskWordBit(uint16_t value, int n) {
    if (n >= 16) return 0;
    return static_cast<uint16_t>(value & (1U << std::max(n, 0)));
}

bool TestByteBit(uint8_t value, int n) {
    if (n >= 8) return false;
    return (value >> std::max(n, 0)) & 1U;
}

void SetWordBit(uint16_t& word, int n, bool on) {
    if (n < 0 || n > 15) return;
    word = static_cast<uint16_t>(on ? word | (1U << n) : word & ~(1U << n));
}

void SetByteBit(uint8_t& byte, int n, bool on) {
    if (n < 0 || n > 7) return;
    byte = static_cast<uint8_t>(on ? byte | (1U << n) : byte & ~(1U << n));
}

int32_t LeastCommonMultiple(int32_t a, int32_t b) {
    // Euclid on the larger and the smaller value.
    uint32_t x = static_cast<uint32_t>(std::max(a, b));
    uint32_t y = static_cast<uint32_t>(std::min(a, b));
    while (y != 0) {
        const uint32_t r = x % y;
        x = y;
        y = r;
    }
    // Only two zeros end with x at 0, and this return prevents a division by zero. For 12 and 8
    // the loop ends with x = 4, and 96 / 4 gives 24.
    if (x == 0) return 0;
    const uint32_t product = static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
    return static_cast<int32_t>(product / x);
}

}  // namespace kav::vp
