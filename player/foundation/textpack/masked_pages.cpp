#include "player/foundation/textpack/masked_pages.h"

#include <QPainter>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "player/foundation/pagepack/page_encode_pool.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_writer.h"

namespace kav::foundation {

namespace {

// Sets the alpha of every pixel of `png` (ARGB32) from the mask's red component.
void SetAlphaFromMask(QImage& png, const QImage& mask, bool invert) {
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    const int width = png.width();
    const int height = png.height();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(png.scanLine(y));
        const auto* maskRow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int red = qRed(maskRow[x]);
            row[x] = (row[x] & 0x00FFFFFFu) | (static_cast<QRgb>(invert ? 255 - red : red) << 24);
        }
    }
}

// The page pictures of a pack being written: the encoding jobs clear theirs and hand them back, so that
// later pages reuse memory already in use instead of faulting in two fresh full pictures each (which cost
// the drawing thread more than drawing the page did), and the drawing thread clears only fresh ones.
class PagePictures {
  public:
    explicit PagePictures(QSize size) : size_(size) {}

    // A picture of the page size, cleared to black.
    QImage Take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                QImage picture = std::move(free_.back());
                free_.pop_back();
                return picture;
            }
        }
        QImage picture(size_, QImage::Format_RGB32);
        picture.fill(Qt::black);
        return picture;
    }

    // Takes back a picture of the page size in RGB32, clearing it on the calling thread.
    void Give(QImage picture) {
        if (picture.size() != size_) return;
        picture.fill(Qt::black);
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(picture));
    }

  private:
    const QSize size_;
    std::mutex mutex_;  // guards free_; taken on the drawing thread and the encoding threads
    std::vector<QImage> free_;
};

}  // namespace

QImage BitmapWithMaskToPng(const QImage& bitmap, const QImage& mask, bool invert) {
    if (bitmap.size() != mask.size()) throw std::invalid_argument("mask size differs from the bitmap");
    QImage png = bitmap.convertToFormat(QImage::Format_ARGB32);
    SetAlphaFromMask(png, mask, invert);
    return png;
}

void WriteMaskedPagePack(const std::filesystem::path& outfile, TinerFile_head head, QSize pageSize,
                         int32_t count, const FillMaskedPage& fill, const PackGrowth& growth) {
    // Whatever becomes of the pack, whoever waits for its first pages is told.
    const TellFirstOutAtEnd told(growth);
    try {
        PagePictures pictures(pageSize);  // outlives the pool's jobs
        PagePackWriter writer(outfile);
        std::optional<PageEncodePool> pool(std::in_place, writer, growth.encodeThreads);
        int32_t nextPart = growth.firstPart > 0 && growth.firstPart < count ? growth.firstPart : 0;
        for (int32_t page = 1; page <= count; ++page) {
            if (growth.stop.stop_requested()) return;  // the pack is given up; what is in place stays
            // The encoding job owns the page's pictures until it hands them back.
            QImage colour = pictures.Take();
            QImage mask = pictures.Take();
            fill(page, colour, mask);
            pool->Submit([colour = std::move(colour), mask = std::move(mask), &pictures]() mutable {
                // The colour picture takes the alpha in place (RGB32 and ARGB32 share their layout).
                if (!colour.reinterpretAsFormat(QImage::Format_ARGB32))
                    colour.convertTo(QImage::Format_ARGB32);
                SetAlphaFromMask(colour, mask, false);
                std::vector<std::byte> png = EncodePngRgba(colour);
                for (QImage* picture : {&colour, &mask})
                    if (picture->reinterpretAsFormat(QImage::Format_RGB32))
                        pictures.Give(std::move(*picture));
                return png;
            });
            if (page == nextPart) {
                // The pages so far go into place, marked as more to come.
                pool->Drain();
                TinerFile_head part = head;
                part.effect = kPackGrowing;
                writer.Publish(part);
                if (page == growth.firstPart) {
                    growth.TellFirstOut();
                    // The encoding threads made anew take the scheduling the waiter may have given
                    // this thread when it was told.
                    pool.reset();
                    pool.emplace(writer, growth.encodeThreads);
                }
                nextPart = page * 4 < count ? page * 4 : 0;
            }
        }
        pool->Drain();
        writer.Finish(head);
    } catch (const std::system_error&) {
        // The readers find no pack and the element renders it again next time.
    }
}

void CopySlice(const QImage& source, QPoint origin, QImage& page) {
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), source, QRect(origin, page.size()));
}

}  // namespace kav::foundation
