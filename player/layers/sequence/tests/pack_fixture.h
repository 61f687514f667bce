#pragma once
// Test helpers: page packs of solid-coloured pages written into a temporary folder, and a
// page-sequence layer set up over a player device.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/layers/core/tests/layer_scene.h"
#include "testing/temp_program_folder.h"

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

// A created and initialised layer over (0, 0) - (w, h) of a player device (w x h unless given), with
// the colour key ColourKey and a temporary folder for its page packs.
template <class Layer, int32_t ColourKey>
struct SequenceScene {
    SequenceScene(int w, int h) : SequenceScene(w, h, w, h) {}
    SequenceScene(int w, int h, int deviceW, int deviceH) : device(PlayerDevice(deviceW, deviceH)) {
        layer.Create({device, 0, 0, w, h, ColourKey, 0, 1.0f});
        layer.Initialize();
    }
    // A pack of `pages` solid pages of pw x ph in the folder.
    std::filesystem::path Pack(const char* name, int pages, int pw, int ph, int32_t realwh = 0) const {
        const auto file = dir.path() / name;
        WritePack(file, SolidPages(pages, pw, ph), realwh);
        return file;
    }

    ::kav::testing::TempDir dir;
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    Layer layer;
};

}  // namespace kav::layers::testing
