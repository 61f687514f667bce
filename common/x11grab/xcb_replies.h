#pragma once
// What xcb hands out: replies the caller frees with free(), and the server's image formats.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kav::common {

struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

// Bits per pixel of the server's images of `depth`; 0 when it has none.
inline int XcbBitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0; xcb_format_next(&format)) {
        if (format.data->depth == depth) return format.data->bits_per_pixel;
    }
    return 0;
}

}  // namespace kav::common
