/*
 * Turns 32-bit blue-green-red values, which may name a system colour by index, into QColor and
 * packs channels back.
 */
#include "player/model/core/colors.h"

#include <array>

namespace kav::model {
namespace {

// The standard values of the system colours, as blue-green-red, by index.
constexpr std::array<uint32_t, 31> kSystemColours = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

}  // namespace

QColor ColorFromBgr(int32_t bgr, int alpha) {
    uint32_t value = static_cast<uint32_t>(bgr);
    // A top byte of 0xFF marks an index: 0xFF000002 picks 0xD1B499, that is red 0x99, green 0xB4
    // and blue 0xD1. An index past the table gives black.
    if ((value >> 24) == 0xFF) {
        const uint32_t index = value & 0xFF;
        value = index < kSystemColours.size() ? kSystemColours[index] : 0;
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, alpha);
}

int32_t BgrFromRgb(int r, int g, int b) {
    return (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF);
}

}  // namespace kav::model
