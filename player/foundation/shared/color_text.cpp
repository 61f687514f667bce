/*
 * Formats the low three bytes of a colour as hex text; the top byte is ignored.
 */
#include "player/foundation/shared/color_text.h"

#include <cstdio>

namespace kav::foundation {

std::string ColorToHexRGB(uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color & 0xFFu, (color >> 8) & 0xFFu,
                  (color >> 16) & 0xFFu);
    return text;
}

}  // namespace kav::foundation
