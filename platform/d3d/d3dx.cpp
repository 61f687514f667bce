/*
 * Turns encoded pictures into textures and moves pixels between QImage and Surface. Both in-memory
 * entry points decode through one helper, which also reports size, format and file type. The
 * loader then keys and resizes the picture with straight alpha, and the shared copy step
 * premultiplies it while filling the texture's surface. The copies in both directions hold the
 * surface's mutex, so a caller must not already hold it.
 */
#include "platform/d3d/d3dx.h"

#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "platform/d3d/pixel.h"

namespace kav::d3d {

namespace {

// Matches the lower-case names exactly. Any other format Qt can read still decodes and is merely
// reported as Unknown.
ImageFileFormat FileFormatOf(const QByteArray& name) {
    if (name == "png") return ImageFileFormat::Png;
    if (name == "bmp") return ImageFileFormat::Bmp;
    if (name == "jpeg" || name == "jpg") return ImageFileFormat::Jpg;
    return ImageFileFormat::Unknown;
}

bool Decode(std::span<const uint8_t> data, QImage& image, ImageInfo& info) {
    // Wraps the caller's bytes without copying them, so `data` has to stay valid until the read
    // below is done.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before reading, because the reader no longer reports a format once the picture has
    // been consumed.
    const QByteArray format = reader.format();
    if (!reader.read(&image) || image.isNull()) return false;
    info.Width = image.width();
    info.Height = image.height();
    // Goes by the pixel layout, not the pixel values: a fully opaque picture stored with an alpha
    // channel still counts as A8R8G8B8.
    info.Format = image.hasAlphaChannel() ? Format::A8R8G8B8 : Format::X8R8G8B8;
    info.ImageFileFormat = FileFormatOf(format);
    return true;
}

}  // namespace

// Decodes the whole picture, not just its header, so damaged pixel data can fail here too. `info`
// is left untouched on failure.
HResult GetImageInfoFromFileInMemory(std::span<const uint8_t> data, ImageInfo& info) {
    QImage image;
    ImageInfo read;
    if (data.empty() || !Decode(data, image, read)) return kInvalidCall;
    info = read;
    return kOk;
}

void CopyImageToSurface(const QImage& image, Surface& surface) {
    // RGB32 rows are opaque premultiplied pixels already: they are copied without a conversion.
    const bool direct =
        image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QImage src = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::lock_guard lock(surface.mutex());
    surface.WriteDeferredFill();
    // Clips to the smaller of the two sizes; surface pixels beyond the image are not overwritten
    // by the copy.
    const int w = std::min(src.width(), surface.width());
    const int h = std::min(src.height(), surface.height());
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        if (surface.format() == Format::X8R8G8B8 || src.format() == QImage::Format_RGB32) {
            CopyOpaque(in, surface.Row(y), static_cast<size_t>(w));
        } else {
            std::memcpy(surface.Row(y), in, static_cast<size_t>(w) * 4);
        }
    }
}

QImage SurfaceToImage(Surface& surface) {
    QImage image(surface.width(), surface.height(), QImage::Format_ARGB32_Premultiplied);
    std::lock_guard lock(surface.mutex());
    surface.WriteDeferredFill();
    for (int y = 0; y < surface.height(); ++y) {
        std::memcpy(image.scanLine(y), surface.Row(y), static_cast<size_t>(surface.width()) * 4);
    }
    return image;
}

HResult CreateTextureFromImage(Device& device, const QImage& image, Pool pool,
                               std::shared_ptr<Texture>& out) {
    const HResult hr =
        device.CreateTexture(image.width(), image.height(), kUsageNone,
                             image.hasAlphaChannel() ? Format::A8R8G8B8 : Format::X8R8G8B8, pool, out);
    if (Failed(hr)) return hr;
    CopyImageToSurface(image, out->surface());
    return kOk;
}

HResult CreateTextureFromFileInMemoryEx(Device& device, std::span<const uint8_t> data, int width, int height,
                                        uint32_t usage, Format format, Pool pool, TextureFilter filter,
                                        uint32_t colorKey, ImageInfo* info, std::shared_ptr<Texture>& out) {
    // Cleared first and set only at the very end, so every failure leaves `out` null. `info`,
    // however, is already filled if creating the texture fails.
    out.reset();
    QImage image;
    ImageInfo read;
    if (data.empty() || !Decode(data, image, read)) return kInvalidCall;
    if (info != nullptr) *info = read;
    // Each side is resolved on its own: a 64 x 32 picture asked for with width 0 and height 16
    // gives a 64 x 16 texture.
    const int w = width == kSizeFromFile ? read.Width : width;
    const int h = height == kSizeFromFile ? read.Height : height;
    const Format f = format == Format::Unknown ? read.Format : format;
    std::shared_ptr<Texture> texture;
    const HResult hr = device.CreateTexture(w, h, usage, f, pool, texture);
    if (Failed(hr)) return hr;

    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    // Compared while alpha is straight and before any scaling, since smoothing would blend key
    // pixels into neighbours and they would no longer match. Alpha takes part: 0xFFFF00FF matches
    // only fully opaque magenta.
    if (colorKey != 0) {
        for (int y = 0; y < straight.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(straight.scanLine(y));
            for (int x = 0; x < straight.width(); ++x) {
                if (row[x] == colorKey) row[x] = 0;
            }
        }
    }
    if (straight.width() != w || straight.height() != h) {
        if (filter == TextureFilter::None) {
            QImage placed(w, h, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels. With a 100 x 50 picture in a 64 x 64 texture,
            // 50 rows of 64 pixels are copied and rows 50 to 63 stay transparent.
            placed.fill(0);
            for (int y = 0; y < std::min(h, straight.height()); ++y) {
                std::memcpy(placed.scanLine(y), straight.constScanLine(y),
                            static_cast<size_t>(std::min(w, straight.width())) * 4);
            }
            straight = placed;
        } else {
            straight = straight.scaled(
                w, h, Qt::IgnoreAspectRatio,
                filter == TextureFilter::Linear ? Qt::SmoothTransformation : Qt::FastTransformation);
        }
    }
    CopyImageToSurface(straight, texture->surface());
    out = std::move(texture);
    return kOk;
}

}  // namespace kav::d3d
