#include "platform/d3d/frame_copy.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/d3d/pixel.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

void CopyFrameInBands(const Surface& backBuffer, std::uint8_t* bits, std::ptrdiff_t stride,
                      const BandRunner& bands) {
    const bool opaque = backBuffer.format() == Format::X8R8G8B8;
    const auto width = static_cast<std::size_t>(backBuffer.width());
    const int height = backBuffer.height();
    // More bands than threads, taken in turn, so that a thread held up elsewhere delays little.
    constexpr int kBands = 16;
    const int bandHeight = (height + kBands - 1) / kBands;
    bands(kBands, [&](int band) {
        const int top = band * bandHeight;
        const int bottom = std::min(height, top + bandHeight);
        if (top >= bottom) return;
        std::uint8_t* out = bits + static_cast<std::ptrdiff_t>(top) * stride;
        if (opaque) {
            // The copy goes to another thread: a band too large for the caches is written past them.
            CopyOpaqueRows(reinterpret_cast<const std::uint8_t*>(backBuffer.Row(top)), backBuffer.pitch(),
                           out, stride, width, bottom - top);
            return;
        }
        for (int y = top; y < bottom; ++y, out += stride)
            std::memcpy(out, backBuffer.Row(y), width * 4);
    });
}

void CopyFrame(const Surface& backBuffer, std::uint8_t* bits, std::ptrdiff_t stride) {
    CopyFrameInBands(backBuffer, bits, stride, [](int count, const std::function<void(int)>& work) {
        for (int band = 0; band < count; ++band)
            work(band);
    });
}

}  // namespace kav::d3d
