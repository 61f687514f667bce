#pragma once
// Copying and scaling rectangles between surfaces, for StretchRect and GetRenderTargetData.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/d3d/surface.h"

namespace kav::d3d {

// The two rows last asked for, each made once while it is in use: a filter reads two neighbouring
// rows together, and the next target row mostly reads the same ones again.
template <typename T>
class RowPair {
  public:
    // Row `y` of `width` values; `fill(y, row)` makes it when it is not one of the two kept. The
    // result stays valid until two other rows have been asked for.
    template <typename Fill>
    const T* Get(int y, size_t width, Fill fill) {
        for (int i = 0; i < 2; ++i) {
            if (index_[i] == y) {
                lastUsed_ = i;
                return rows_[i].data();
            }
        }
        const int slot = 1 - lastUsed_;
        rows_[slot].resize(width);
        fill(y, std::span<T>(rows_[slot]));
        index_[slot] = y;
        lastUsed_ = slot;
        return rows_[slot].data();
    }

  private:
    std::array<std::vector<T>, 2> rows_;
    std::array<int, 2> index_{-1, -1};
    int lastUsed_ = 0;
};

// The rows of a rectangle of a surface as premultiplied ARGB: opaque alpha for X8R8G8B8, converted
// for YV12. The caller holds the surface's lock while reading.
class SourceRows {
  public:
    SourceRows(const Surface& surface, const Rect& rect);

    int width() const { return rect_.Width(); }
    int height() const { return rect_.Height(); }
    // Row `y` of the rectangle (0 = its top); valid until two other rows have been asked for.
    const uint32_t* Row(int y);
    // Row `y` of the rectangle written into `out` (width() pixels).
    void CopyRow(int y, std::span<uint32_t> out) const;

  private:
    const Surface& surface_;
    Rect rect_;
    RowPair<uint32_t> rows_;
};

// Scales rectangle `sr` of `source` into rectangle `dr` of `dest`, both inside their surfaces and
// both surfaces locked by the caller; `source` and `dest` are different surfaces. Point sampling,
// or bilinear filtering for TextureFilter::Linear when the sizes differ; alpha is made opaque in an
// X8R8G8B8 target.
void StretchPixels(const Surface& source, const Rect& sr, Surface& dest, const Rect& dr,
                   TextureFilter filter);

}  // namespace kav::d3d
