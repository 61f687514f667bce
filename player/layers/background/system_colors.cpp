/*
 * Strips the top byte from plain colours and looks up values marked 0x80 or 0xFF there as system
 * colours by their low byte.
 */
#include "player/layers/background/system_colors.h"

#include "platform/win/system_colors.h"

namespace kav::layers {

uint32_t ResolveSystemColor(uint32_t color) {
    const uint32_t high = color & 0xFF000000u;
    if (high != 0x80000000u && high != 0xFF000000u) return color & 0x00FFFFFFu;
    return kav::win::SystemColorBgr(color & 0xFFu);
}

}  // namespace kav::layers
