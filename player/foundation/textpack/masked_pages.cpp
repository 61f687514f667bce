#include "player/foundation/textpack/masked_pages.h"

#include <QPainter>

#include <stdexcept>
#include <system_error>

#include "player/foundation/pagepack/page_encode_pool.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_writer.h"

namespace kav::foundation {

QImage BitmapWithMaskToPng(const QImage& bitmap, const QImage& mask, bool invert) {
    if (bitmap.size() != mask.size()) throw std::invalid_argument("mask size differs from the bitmap");
    QImage png = bitmap.convertToFormat(QImage::Format_ARGB32);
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
    return png;
}

void WriteMaskedPagePack(const std::filesystem::path& outfile, TinerFile_head head, QSize pageSize,
                         int32_t count, const FillMaskedPage& fill) {
    try {
        PagePackWriter writer(outfile);
        PageEncodePool pool(writer);
        for (int32_t page = 1; page <= count; ++page) {
            // Fresh pictures for every page: the encoding job keeps them.
            QImage colour(pageSize, QImage::Format_RGB32);
            QImage mask(pageSize, QImage::Format_RGB32);
            colour.fill(Qt::black);
            mask.fill(Qt::black);
            fill(page, colour, mask);
            pool.Submit([colour = std::move(colour), mask = std::move(mask)] {
                return EncodePngRgba(BitmapWithMaskToPng(colour, mask));
            });
        }
        pool.Drain();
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
