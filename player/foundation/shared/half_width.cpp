/*
 * Walks UTF-8 bytes, folds three-byte full-width characters into one ASCII byte and copies the
 * rest byte by byte.
 */
#include "player/foundation/shared/half_width.h"

namespace kav::foundation {

std::string FullWidthToHalfWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Needs three bytes from i on; a sequence cut off at the end falls through to the plain
        // copy.
        if (i + 2 < text.size()) {
            auto b0 = static_cast<unsigned char>(text[i]);
            auto b1 = static_cast<unsigned char>(text[i + 1]);
            auto b2 = static_cast<unsigned char>(text[i + 2]);
            if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && (b0 & 0xF0) == 0xE0) {
                // Joins 4 + 6 + 6 payload bits: EF BC A1 gives 0xFF21, and less 0xFEE0 that is
                // 0x41, 'A'.
                unsigned code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
                if (code == 0x3000) {
                    out += ' ';
                    i += 3;
                    continue;
                }
                if (code >= 0xFF01 && code <= 0xFF5E) {
                    out += static_cast<char>(code - 0xFEE0);
                    i += 3;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace kav::foundation
