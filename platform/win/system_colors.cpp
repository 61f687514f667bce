#include "platform/win/system_colors.h"

#include <array>

namespace kav::win {

namespace {

constexpr uint32_t Bgr(uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The default scheme by index, written as red-green-blue. Index 19 (inactive caption text) is the
// scheme's dark slate grey, as the scheme's other caption colours are.
constexpr std::array<uint32_t, 31> kDefaults = {
    Bgr(0xC8C8C8), Bgr(0x000000), Bgr(0x99B4D1), Bgr(0xBFCDDB), Bgr(0xF0F0F0), Bgr(0xFFFFFF), Bgr(0x646464),
    Bgr(0x000000), Bgr(0x000000), Bgr(0x000000), Bgr(0xB4B4B4), Bgr(0xF4F7FC), Bgr(0xABABAB), Bgr(0x3399FF),
    Bgr(0xFFFFFF), Bgr(0xF0F0F0), Bgr(0xA0A0A0), Bgr(0x6D6D6D), Bgr(0x000000), Bgr(0x434E54), Bgr(0xFFFFFF),
    Bgr(0x696969), Bgr(0xE3E3E3), Bgr(0x000000), Bgr(0xFFFFE1), Bgr(0x000000), Bgr(0x0066CC), Bgr(0xB9D1EA),
    Bgr(0xD7E4F2), Bgr(0x3399FF), Bgr(0xF0F0F0)};

}  // namespace

uint32_t SystemColorBgr(uint32_t index) {
    return index < kDefaults.size() ? kDefaults[index] : 0u;
}

}  // namespace kav::win
