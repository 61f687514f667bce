/*
 * Drops the row padding and the fourth byte of each pixel while reversing the colour order, once
 * the source is known to cover the picture.
 */
#include "player/render/renderer/frame_readback.h"

namespace kav::render {

std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch) {
    if (pitch <= 0 || width <= 0 || height <= 0 || pitch < width * 4) return {};
    // The last row needs no padding: width 2, height 3 and pitch 16 need 2 * 16 + 8 = 40 bytes.
    const size_t needed = static_cast<size_t>(height - 1) * pitch + static_cast<size_t>(width) * 4;
    if (bgrx.size() < needed) return {};
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 3);
    uint8_t* dst = out.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = bgrx.data() + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x, src += 4) {
            *dst++ = src[2];
            *dst++ = src[1];
            *dst++ = src[0];
        }
    }
    return out;
}

}  // namespace kav::render
