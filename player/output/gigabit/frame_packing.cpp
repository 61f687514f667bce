#include "player/output/gigabit/frame_packing.h"

#include <algorithm>
#include <cstring>

namespace kav::output {

namespace {

// Rows per band when the packing is shared out: a band of 1920-pixel rows is about 1 MB read.
constexpr int kRowsPerBand = 128;

// Pixels are read as little-endian words.
uint32_t LoadPixel(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void StoreWord(uint8_t* p, uint32_t value) {
    std::memcpy(p, &value, sizeof value);
}

// 0xXXRRGGBB (bytes B, G, R, X) to 0x00BBGGRR (bytes R, G, B, 0).
uint32_t Rgb(uint32_t bgrx) {
    return __builtin_bswap32(bgrx) >> 8;
}

void PackRow(const uint8_t* src, int width, uint8_t* dst) {
    int x = 0;
    // Four pixels make three whole words.
    for (; x + 4 <= width; x += 4, src += 16, dst += 12) {
        const uint32_t a = Rgb(LoadPixel(src));
        const uint32_t b = Rgb(LoadPixel(src + 4));
        const uint32_t c = Rgb(LoadPixel(src + 8));
        const uint32_t d = Rgb(LoadPixel(src + 12));
        StoreWord(dst, a | (b << 24));
        StoreWord(dst + 4, (b >> 8) | (c << 16));
        StoreWord(dst + 8, (c >> 16) | (d << 8));
    }
    for (; x < width; ++x, src += 4) {
        *dst++ = src[2];
        *dst++ = src[1];
        *dst++ = src[0];
    }
}

}  // namespace

void PackRgbRows(const BgraFrame& frame, int firstRow, int endRow, std::span<uint8_t> rgb) {
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 3;
    for (int y = firstRow; y < endRow; ++y)
        PackRow(frame.bits + static_cast<std::size_t>(y) * frame.pitch, frame.width, rgb.data() + y * rowBytes);
}

bool PackRgb(const BgraFrame& frame, std::span<uint8_t> rgb, const PackBands& bands) {
    if (!frame.Usable() || rgb.size() < frame.RgbBytes()) return false;
    const int count = (frame.height + kRowsPerBand - 1) / kRowsPerBand;
    if (!bands || count < 2) {
        PackRgbRows(frame, 0, frame.height, rgb);
        return true;
    }
    bands(count, [&](int band) {
        const int first = band * kRowsPerBand;
        PackRgbRows(frame, first, std::min(frame.height, first + kRowsPerBand), rgb);
    });
    return true;
}

std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch) {
    const BgraFrame frame{bgrx.data(), width, height, pitch};
    if (!frame.Usable()) return {};
    const size_t needed = static_cast<size_t>(height - 1) * pitch + static_cast<size_t>(width) * 4;
    if (bgrx.size() < needed) return {};
    std::vector<uint8_t> out(frame.RgbBytes());
    PackRgb(frame, out);
    return out;
}

}  // namespace kav::output
