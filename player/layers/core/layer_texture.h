#pragma once
// Textures of the picture layers, made from encoded pictures in memory or from drawn pictures.
#include <cstdint>
#include <span>

#include <QByteArray>
#include <QImage>

#include "player/layers/core/layer_types.h"

namespace kav::layers {

// One level, managed pool, the picture's own format, no filtering and no colour key. A width or
// height of 0 takes the picture's own size (generated and mask pictures); pictures that fill a
// layer are made at the layer size. Null when the picture cannot be read or the texture not made.
TexturePtr TextureFromPicture(kav::d3d::Device& device, std::span<const uint8_t> encoded, int width = 0,
                              int height = 0);
TexturePtr TextureFromPicture(kav::d3d::Device& device, const QByteArray& encoded, int width = 0,
                              int height = 0);
// A drawn picture as a texture without encoding it: one level, managed pool, A8R8G8B8 for a picture
// with an alpha channel, else X8R8G8B8, holding the texels an encoded copy of the picture would give
// through TextureFromPicture. A width or height of 0 takes the picture's own size; otherwise the
// picture lies at the top left of a texture of that size, cut off or bordered by transparent black.
// Null for a null picture or when the texture cannot be made.
TexturePtr TextureFromImage(kav::d3d::Device& device, const QImage& image, int width = 0, int height = 0);
// A fully transparent texture of width x height (A8R8G8B8); null for an empty size.
TexturePtr TransparentTexture(kav::d3d::Device& device, int width, int height);

}  // namespace kav::layers
