/*
 * Decodes single pages of a pack into pictures and prepares bitmaps for PNG output. The PNG and
 * BMP loaders share one function and differ only in the format name they pass, which the page must
 * match. Each load opens the pack again, so no reader is kept between pages.
 */
#include "player/foundation/pagepack/page_pack_images.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "player/foundation/pagepack/page_pack_format.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/png_encoder.h"

namespace kav::foundation {
namespace {

bool LoadPageImage(const std::filesystem::path& path, int64_t page, const char* format, QImage& target) {
    std::vector<std::byte> bytes;
    if (!LoadPackPageStream(path, page, bytes)) return false;
    // Cleared only once the bytes are there: a missing pack leaves the caller's picture alone,
    // while a page that fails to decode leaves it empty instead of showing the previous one.
    target = QImage();
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw PagePackError("page " + std::to_string(page) + " of " + path.string() +
                            " is too large to decode");
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                            format))
        throw PagePackError("page " + std::to_string(page) + " of " + path.string() + " is no readable " +
                            format + " image");
    target = std::move(image);
    return true;
}

}  // namespace

bool LoadPackPagePng(const std::filesystem::path& path, int64_t page, QImage& png) {
    return LoadPageImage(path, page, "PNG", png);
}

bool ReadPackPagePng(const std::filesystem::path& path, int64_t page, QImage& png) {
    return LoadPackPagePng(path, page, png);
}

bool LoadPackPageBitmap(const std::filesystem::path& path, int64_t page, QImage& bitmap) {
    return LoadPageImage(path, page, "BMP", bitmap);
}

QImage BitmapToPng(const QImage& bitmap, std::optional<uint32_t> keyColour) {
    // The step through RGB32 drops any alpha in the source, so every pixel is opaque before the
    // key is compared.
    QImage png = bitmap.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    if (!keyColour) return png;
    // The key's byte order is the reverse of QRgb's: 0x0000FF means red and becomes 0xFFFF0000. A
    // matching pixel ends as 0x00FF0000, keeping its colour but losing its alpha.
    const QRgb key = qRgb(static_cast<int>(*keyColour & 0xFF), static_cast<int>((*keyColour >> 8) & 0xFF),
                          static_cast<int>((*keyColour >> 16) & 0xFF));
    for (int y = 0; y < png.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(png.scanLine(y));
        for (int x = 0; x < png.width(); ++x) {
            if (row[x] == key) row[x] = key & 0x00FFFFFFu;
        }
    }
    return png;
}

std::vector<std::byte> EncodePngRgba(const QImage& image) {
    return WritePngRgba(image);
}

}  // namespace kav::foundation
