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

TexturePtr TextureFromImage(Device& device, const QImage& image) {
    TexturePtr texture;
    if (image.isNull() || Failed(CreateTextureFromImage(device, image, Pool::Managed, texture)))
        return nullptr;
    return texture;
}

}  // namespace kav::layers
