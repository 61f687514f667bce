#pragma once
// Colour values 0x00BBGGRR that may name a system colour (0x80000000 + index, or the negative form
// 0xFF000000 + index) resolved to plain RGB with the desktop's default scheme.
#include <cstdint>

namespace kav::layers {

uint32_t ResolveSystemColor(uint32_t color);

}  // namespace kav::layers
