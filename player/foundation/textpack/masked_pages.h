#pragma once
// Pages with an alpha mask: a colour rendering joined with a white-on-black mask rendering into one
// picture, and the loop that writes such pages into a page pack.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "player/foundation/pagepack/page_pack_format.h"

namespace kav::foundation {

// The bitmap's colours with alpha taken from the red component of the mask's pixel at the same
// place (255 - red with `invert`). Mask and bitmap must have the same size; throws
// std::invalid_argument otherwise.
QImage BitmapWithMaskToPng(const QImage& bitmap, const QImage& mask, bool invert = false);

// Fills page r (1-based) of a pack: both bitmaps come cleared to black.
using FillMaskedPage = std::function<void(int32_t page, QImage& colour, QImage& mask)>;

// Writes `count` pages of `pageSize` into `outfile`, replacing any file there. Each page is filled,
// joined with its mask and encoded as PNG; the head gets Count = `count`. An output file that
// cannot be created or written leaves no pack and is not reported (the readers then find none).
void WriteMaskedPagePack(const std::filesystem::path& outfile, TinerFile_head head, QSize pageSize,
                         int32_t count, const FillMaskedPage& fill);

// Copies `source` (a rendering longer than one page) into `page` with the source pixel
// (x, y) landing at (x - origin.x(), y - origin.y()); what the source does not cover stays as is.
void CopySlice(const QImage& source, QPoint origin, QImage& page);

// n / d rounded up for n >= 0, d > 0.
constexpr int64_t CeilDiv(int64_t n, int64_t d) {
    return n % d == 0 ? n / d : n / d + 1;
}

}  // namespace kav::foundation
