#pragma once
// Resolution texts such as "1920*1080@60Hz".
#include <cstdint>
#include <string_view>

namespace kav::vp {

struct ResolutionValues {
    uint16_t width = 1920;
    uint16_t height = 1080;
    uint16_t rate = 60;

    bool operator==(const ResolutionValues&) const = default;
};

// Width before the first "*", height before the next "@", rate before the next "Hz". A text without
// all three marks gives 1920, 1080 and 60; a part that is no integer gives its default alone. Each
// number is kept to 16 bits.
ResolutionValues ParseResolutionText(std::string_view text);

}  // namespace kav::vp
