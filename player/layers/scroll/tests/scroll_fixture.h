#pragma once
// Test helpers of the scroll layer: line pages whose columns carry their position in the band.
#include <filesystem>
#include <functional>
#include <vector>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "player/layers/sequence/tests/pack_fixture.h"

namespace kav::layers::testing {

// Opaque colour that names column `c` of a band.
inline QRgb BandColour(int c) {
    return qRgba(c & 0xFF, (c * 7) & 0xFF, 200, 255);
}

// A line of `length` columns starting at band column `first`, cut into pages of w x h: left-aligned
// with page 0 leftmost, or (rightAligned) right-aligned with page 0 the rightmost piece.
inline std::vector<QImage> LinePages(int length, int first, int w, int h, bool rightAligned = false) {
    const int count = length == 0 ? 1 : (length + w - 1) / w;
    std::vector<QImage> pages;
    for (int p = 0; p < count; ++p) {
        QImage page(w, h, QImage::Format_ARGB32);
        page.fill(0u);
        for (int x = 0; x < w; ++x) {
            int c;  // column of the line shown at x
            if (!rightAligned) {
                c = p * w + x;
            } else {
                c = length - (p + 1) * w + x;
            }
            if (c < 0 || c >= length) continue;
            for (int y = 0; y < h; ++y)
                page.setPixel(x, y, BandColour(first + c));
        }
        pages.push_back(page);
    }
    return pages;
}

inline QImage TextureImage(const TexturePtr& texture) {
    return kav::d3d::SurfaceToImage(texture->surface());
}

}  // namespace kav::layers::testing
