#pragma once
// Picture helpers of the device: reading encoded pictures (PNG, BMP, JPEG) into textures, and
// copying surfaces to and from images.
#include <cstdint>
#include <memory>
#include <span>

#include <QImage>

#include "platform/d3d/device.h"

namespace kav::d3d {

enum class ImageFileFormat { Unknown, Png, Bmp, Jpg };

struct ImageInfo {
    int Width = 0;
    int Height = 0;
    int Depth = 1;
    int MipLevels = 1;
    kav::d3d::Format Format = kav::d3d::Format::Unknown;
    int ResourceType = 3;  // a texture
    kav::d3d::ImageFileFormat ImageFileFormat = kav::d3d::ImageFileFormat::Unknown;
};

// Passing kSizeFromFile as a width or height takes the picture's own size.
inline constexpr int kSizeFromFile = 0;

HResult GetImageInfoFromFileInMemory(std::span<const uint8_t> data, ImageInfo& info);

// Makes a one-level texture from an encoded picture. `format` Unknown takes the file's (A8R8G8B8 for
// pictures with alpha, else X8R8G8B8). A picture of another size than the texture is scaled with a
// linear filter, or copied unscaled into the top left corner when `filter` is None. Pixels of the
// straight colour `colorKey` (0xAARRGGBB; 0 = none) become transparent black.
HResult CreateTextureFromFileInMemoryEx(Device& device, std::span<const uint8_t> data, int width, int height,
                                        uint32_t usage, Format format, Pool pool, TextureFilter filter,
                                        uint32_t colorKey, ImageInfo* info, std::shared_ptr<Texture>& out);

// Fills a texture (or surface) of the image's size from an image, and reads one back
// (premultiplied ARGB32).
HResult CreateTextureFromImage(Device& device, const QImage& image, Pool pool, std::shared_ptr<Texture>& out);
void CopyImageToSurface(const QImage& image, Surface& surface);
QImage SurfaceToImage(Surface& surface);

}  // namespace kav::d3d
