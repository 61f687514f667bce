#pragma once
// Pages with an alpha mask: a colour rendering joined with a white-on-black mask rendering into one
// picture, and the loop that writes such pages into a page pack.
#include <QImage>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>

#include "player/foundation/pagepack/page_pack_format.h"

namespace kav::foundation {

// The bitmap's colours with alpha taken from the red component of the mask's pixel at the same
// place (255 - red with `invert`). Mask and bitmap must have the same size; throws
// std::invalid_argument otherwise.
QImage BitmapWithMaskToPng(const QImage& bitmap, const QImage& mask, bool invert = false);

// Fills page r (1-based) of a pack: both bitmaps come cleared to black.
using FillMaskedPage = std::function<void(int32_t page, QImage& colour, QImage& mask)>;

// How a long pack comes out while it is written: its first pages are put in place as a pack of their
// own (marked kPackGrowing), then longer ones, each four times the one before, and the whole pack last,
// so that a player starts with the first pages while the rest is written.
struct PackGrowth {
    int32_t firstPart = 0;  // pages of the first pack put in place; 0: the whole pack only
    // Told once, on the writing thread, when the first pages (or the whole pack) are in place, or when
    // the writer gave up. It may lower the thread's scheduling: the encoding threads of the remaining
    // pages are made after it and take the thread's.
    std::function<void()> firstOut;
    std::stop_token stop;        // asked to stop: the writer gives up the pack
    unsigned encodeThreads = 0;  // threads encoding the pages; 0: one a core, at most 8

    void TellFirstOut() const {
        if (firstOut && !told->exchange(true)) firstOut();
    }
    std::shared_ptr<std::atomic<bool>> told = std::make_shared<std::atomic<bool>>(false);
};

// Tells its growth's waiter when it goes, whatever became of the pack.
class TellFirstOutAtEnd {
  public:
    explicit TellFirstOutAtEnd(const PackGrowth& growth) : growth_(growth) {}
    ~TellFirstOutAtEnd() { growth_.TellFirstOut(); }
    TellFirstOutAtEnd(const TellFirstOutAtEnd&) = delete;
    TellFirstOutAtEnd& operator=(const TellFirstOutAtEnd&) = delete;

  private:
    const PackGrowth& growth_;
};

// Writes `count` pages of `pageSize` into `outfile`, replacing any file there. Each page is filled,
// joined with its mask and encoded as PNG; the head gets Count = `count`. An output file that
// cannot be created or written leaves no pack and is not reported (the readers then find none).
// With `growth`, the first pages go into place first (see PackGrowth).
void WriteMaskedPagePack(const std::filesystem::path& outfile, TinerFile_head head, QSize pageSize,
                         int32_t count, const FillMaskedPage& fill, const PackGrowth& growth = {});

// Copies `source` (a rendering longer than one page) into `page` with the source pixel
// (x, y) landing at (x - origin.x(), y - origin.y()); what the source does not cover stays as is.
void CopySlice(const QImage& source, QPoint origin, QImage& page);

// n / d rounded up for n >= 0, d > 0.
constexpr int64_t CeilDiv(int64_t n, int64_t d) {
    return n % d == 0 ? n / d : n / d + 1;
}

}  // namespace kav::foundation
