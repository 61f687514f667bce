#pragma once
// Test helpers: page packs of solid-coloured pages written into a temporary folder.
#include <cstddef>
#include <filesystem>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "player/foundation/pagepack/page_pack_writer.h"

namespace kav::layers::testing {

inline std::vector<std::byte> PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return {data, data + bytes.size()};
}

inline QImage SolidPage(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A pack of the given pages; Count is the number of pages, realwh as given.
inline void WritePack(const std::filesystem::path& path, const std::vector<QImage>& pages,
                      int32_t realwh = 0) {
    std::vector<std::vector<std::byte>> encoded;
    for (const QImage& page : pages)
        encoded.push_back(PngBytes(page));
    kav::foundation::TinerFile_head head;
    head.Count = static_cast<int32_t>(pages.size());
    head.Width = pages.empty() ? 0 : pages.front().width();
    head.Height = pages.empty() ? 0 : pages.front().height();
    head.realwh = realwh;
    kav::foundation::WritePagePackFile(path, head, encoded);
}

// Distinct opaque colours for pages 0, 1, 2, ...
inline QRgb PageColour(int i) {
    static const QRgb colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                   0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    return colours[i % 6];
}

inline std::vector<QImage> SolidPages(int count, int w, int h) {
    std::vector<QImage> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(SolidPage(w, h, PageColour(i)));
    return pages;
}

}  // namespace kav::layers::testing
