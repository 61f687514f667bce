#pragma once
// The rotation codes that areas and screens store: 0 none, 1 half turn, 2 quarter turn clockwise,
// 3 three quarter turns clockwise.
#include <cstdint>

namespace kav::foundation {

// The degrees clockwise a rotation code turns a picture by; any other code turns nothing.
constexpr int32_t RotationCodeDegrees(int32_t code) {
    switch (code) {
        case 1:
            return 180;
        case 2:
            return 90;
        case 3:
            return 270;
        default:
            return 0;
    }
}

}  // namespace kav::foundation
