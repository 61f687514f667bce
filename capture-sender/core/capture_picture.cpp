/*
 * Resizes a 4-byte-per-pixel picture by picking one source pixel for each destination pixel, then
 * drops it to 3 bytes per pixel. The scaler writes into a buffer its caller has already sized.
 */
#include "capture-sender/core/capture_picture.h"

#include <cstring>

#include "common/rowpacket/row_packet.h"

namespace kav::fencel {

void ScaleNearestBgra(std::span<const std::uint8_t> source, int sourceWidth, int sourceHeight,
                      std::span<std::uint8_t> dest, int destWidth, int destHeight) {
    std::vector<int> columns(static_cast<std::size_t>(destWidth));
    for (int x = 0; x < destWidth; ++x) {
        // Worked out once and reused for every row. Widening 2 columns to 4 gives 0, 0, 1, 1;
        // narrowing 4 to 2 gives 1 and 3. The result stays below sourceWidth, and 2LL keeps the
        // products in 64 bits.
        columns[x] = static_cast<int>((2LL * x + 1) * sourceWidth / (2LL * destWidth));
    }
    for (int y = 0; y < destHeight; ++y) {
        const auto row = static_cast<std::size_t>((2LL * y + 1) * sourceHeight / (2LL * destHeight));
        const std::uint8_t* from = source.data() + row * static_cast<std::size_t>(sourceWidth) * 4;
        std::uint8_t* to = dest.data() + static_cast<std::size_t>(y) * destWidth * 4;
        for (int x = 0; x < destWidth; ++x)
            std::memcpy(to + x * 4, from + columns[x] * 4, 4);
    }
}

std::vector<std::uint8_t> MakeLedPicture(std::span<const std::uint8_t> capture, int captureWidth,
                                         int captureHeight, int ledWidth, int ledHeight) {
    const std::size_t pixels = static_cast<std::size_t>(ledWidth) * ledHeight;
    std::vector<std::uint8_t> rgb(pixels * 3);
    // Equal sizes need no intermediate buffer, so the capture is converted directly.
    if (ledWidth == captureWidth && ledHeight == captureHeight) {
        common::ConvertBgraToRgb(capture, rgb, pixels);
        return rgb;
    }
    std::vector<std::uint8_t> scaled(pixels * 4);
    ScaleNearestBgra(capture, captureWidth, captureHeight, scaled, ledWidth, ledHeight);
    common::ConvertBgraToRgb(scaled, rgb, pixels);
    return rgb;
}

}  // namespace kav::fencel
