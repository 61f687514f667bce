#pragma once
// Bit tests and setters on the 16- and 8-bit words of the command layer, and the least common multiple
// of the splicing layout. Bit 0 is the least significant.
#include <cstdint>

namespace kav::vp {

// True when bit n is set; n of 0 or less tests bit 0, n of 16 or more gives false.
bool TestWordBit(uint16_t value, int n);

// The number of the lowest set bit, 0 to 15; 16 when no bit is set.
int LowestSetBit(uint16_t value);

// The value with every bit but bit n cleared; n of 0 or less keeps bit 0, n of 16 or more gives 0.
uint16_t MaskWordBit(uint16_t value, int n);

// True when bit n is set; n of 0 or less tests bit 0, n of 8 or more gives false.
bool TestByteBit(uint8_t value, int n);

// Sets or clears bit n when n is 0 to 15; any other n leaves the word unchanged.
void SetWordBit(uint16_t& word, int n, bool on);

// Sets or clears bit n when n is 0 to 7; any other n leaves the byte unchanged.
void SetByteBit(uint8_t& byte, int n, bool on);

// a * b / gcd(a, b), the product formed in 32 bits and divided as an unsigned number. The callers pass
// positive sizes and steps; a zero argument gives 0.
int32_t LeastCommonMultiple(int32_t a, int32_t b);

}  // namespace kav::vp
