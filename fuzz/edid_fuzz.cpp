// An EDID block read back from a sending card, with the size, version and rate it is set up for:
// the first eight bytes give width, height, version and rate (16 bits each), the rest is the block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "config/model/edid/edid.h"

namespace {

int32_t Le16(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    try {
        kav::cfg::TEdid edid(Le16(data), Le16(data + 2), Le16(data + 4), Le16(data + 6),
                             std::span<const uint8_t>(data + 8, size - 8));
        edid.Get_Edid();
    } catch (const std::invalid_argument&) {
        // a block shorter than 128 bytes is refused
    }
    kav::cfg::TEdid fromTemplate(Le16(data), Le16(data + 2), Le16(data + 4), Le16(data + 6));
    fromTemplate.Get_Edid();
    return 0;
}
