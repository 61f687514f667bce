#pragma once
// Colour values as hexadecimal text.
#include <cstdint>
#include <string>

namespace kav::foundation {

// Six upper-case hex digits: the lowest byte, then the second, then the third, so that a
// blue-green-red colour value gives red-green-blue text (0x0000FF gives "FF0000").
std::string ColorToHexRGB(uint32_t color);

}  // namespace kav::foundation
