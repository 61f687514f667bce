/*
 * Converts between packed blue-green-red values and separate channels.
 */
#include "player/foundation/shared/colors.h"

#include "platform/win/system_colors.h"

namespace kav::foundation {

QColor ColorFromBgr(int32_t bgr, int alpha) {
    uint32_t value = static_cast<uint32_t>(bgr);
    if ((value >> 24) == 0xFF) value = kav::win::SystemColorBgr(value & 0xFF);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, alpha);
}

int32_t BgrFromRgb(int r, int g, int b) {
    // Masking keeps an oversized channel out of its neighbours: 256 becomes 0.
    return (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF);
}

}  // namespace kav::foundation
