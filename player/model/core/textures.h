#pragma once
// Built-in background textures: static texture N is the resource "jt"N of type "file" (BMP for N up
// to 7, JPEG above), animated texture N the resource "dt"N (a GIF of which only the first frame is used).
#include <QImage>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kav::model {

class ResourceNotFoundError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The texture resource's bytes unchanged. Raise ResourceNotFoundError when there is no such resource.
std::vector<uint8_t> LoadTextureJpgStream(std::string_view name);
std::vector<uint8_t> LoadTextureBmpStream(std::string_view name);
// The first frame of the GIF resource, encoded as BMP.
std::vector<uint8_t> LoadTextureGifFrame(std::string_view name);

// Decoded textures by number, through the loaders above.
QImage LoadStaticTexture(int32_t number);
QImage LoadAnimatedTexture(int32_t number);

}  // namespace kav::model
