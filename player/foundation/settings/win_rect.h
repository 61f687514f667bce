#pragma once
// A rectangle as the desktop gives it: left, top, right and bottom (right and bottom exclusive).
#include <cstdint>

namespace kav::foundation {

struct WinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    friend bool operator==(const WinRect&, const WinRect&) = default;
};

}  // namespace kav::foundation
