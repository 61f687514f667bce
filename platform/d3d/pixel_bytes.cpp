/*
 * Ties each block to its way of being freed; an empty release means delete[].
 */
#include "platform/d3d/pixel_bytes.h"

#include <utility>

namespace kav::d3d {

PixelBytes::PixelBytes(size_t size) : data_(size == 0 ? nullptr : new uint8_t[size]()), size_(size) {}

// For null `data` the size is 0 and unique_ptr never calls the release.
PixelBytes::PixelBytes(uint8_t* data, size_t size, Release release)
    : data_(data, detail::PixelBytesDeleter{std::move(release), size}), size_(data == nullptr ? 0 : size) {}

void detail::PixelBytesDeleter::operator()(uint8_t* data) const {
    if (release)
        release(data, size);
    else
        delete[] data;
}

}  // namespace kav::d3d
