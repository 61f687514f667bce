#pragma once
// Sizes of page content and how rotation codes change them. Rotation codes: 0 none, 1 half turn,
// 2 quarter turn clockwise, 3 three quarter turns clockwise; 2 and 3 lay content out with width and
// height exchanged.
#include <cstdint>

namespace kav::foundation {

struct PageSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

// True for the codes that lay content out sideways (2 and 3).
constexpr bool RotationExchangesSides(int32_t rotate) {
    return rotate == 2 || rotate == 3;
}

// The inner size of an area: its size less twice the border width.
constexpr PageSize InnerSize(int32_t width, int32_t height, int32_t borderwidth) {
    return PageSize{width - 2 * borderwidth, height - 2 * borderwidth};
}

// The layout size stored in a pack head: the inner size, exchanged for rotations 2 and 3.
// Exchanging is its own inverse, so the same function turns a head's size back into the inner size.
constexpr PageSize LayoutSize(PageSize inner, int32_t rotate) {
    return RotationExchangesSides(rotate) ? PageSize{inner.height, inner.width} : inner;
}

}  // namespace kav::foundation
