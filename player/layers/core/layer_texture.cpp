#include "player/layers/core/layer_texture.h"

#include "platform/d3d/d3dx.h"

namespace kav::layers {

using namespace kav::d3d;

TexturePtr TextureFromPicture(Device& device, std::span<const uint8_t> encoded, int width, int height) {
    TexturePtr texture;
    if (Failed(CreateTextureFromFileInMemoryEx(device, encoded, width, height, kUsageNone, Format::Unknown,
                                               Pool::Managed, TextureFilter::None, 0, nullptr, texture))) {
        return nullptr;
    }
    return texture;
}

TexturePtr TextureFromPicture(Device& device, const QByteArray& encoded, int width, int height) {
    return TextureFromPicture(
        device,
        std::span(reinterpret_cast<const uint8_t*>(encoded.constData()), static_cast<size_t>(encoded.size())),
        width, height);
}

namespace {

// The picture in a format whose pixels the texture copy takes as they are. Straight and
// premultiplied 32-bit pixels are taken directly (premultiplying a straight pixel and taking a
// premultiplied one back from straight are exact for every valid pixel); other formats become 32-bit
// straight pixels first, as a decoded copy does.
QImage AsStoredPixels(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_ARGB32:
        case QImage::Format_RGB32:
            return image;
        default:
            return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    }
}

}  // namespace

TexturePtr TextureFromImage(Device& device, const QImage& image, int width, int height) {
    if (image.isNull()) return nullptr;
    QImage pixels = AsStoredPixels(image);
    const int w = width == 0 ? pixels.width() : width;
    const int h = height == 0 ? pixels.height() : height;
    // Outside the picture a copy is filled with 0: transparent black, black in an opaque texture.
    if (w != pixels.width() || h != pixels.height()) pixels = pixels.copy(0, 0, w, h);
    TexturePtr texture;
    if (pixels.isNull() || Failed(CreateTextureFromImage(device, pixels, Pool::Managed, texture)))
        return nullptr;
    return texture;
}

TexturePtr TransparentTexture(Device& device, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    QImage blank(width, height, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return TextureFromImage(device, blank);
}

}  // namespace kav::layers
