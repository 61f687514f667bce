#pragma once
// The gamma curve of gamma 2.8 without the balanced start, worked out here from its definition
// (65536 x ((i + 0.5) / 256)^2.8 - 0.5, rounded half up), and a curve scaled to a share of it, for
// tests that check what a card receives.
#include <array>
#include <cmath>
#include <cstdint>

namespace kav::link::testing {

using TGammaCurve = std::array<uint16_t, 256>;

inline uint16_t RoundedUp(long double value) {
    return static_cast<uint16_t>(std::floor(value + 0.5L));
}

inline TGammaCurve Gamma28Curve() {
    TGammaCurve curve{};
    for (int i = 0; i < 256; ++i)
        curve[i] = RoundedUp(65536.0L * std::pow((i + 0.5L) / 256.0L, 2.8L) - 0.5L);
    return curve;
}

inline TGammaCurve ScaledCurve(const TGammaCurve& curve, int percent) {
    TGammaCurve out{};
    for (int i = 0; i < 256; ++i)
        out[i] = RoundedUp(curve[i] * (percent / 100.0L));
    return out;
}

}  // namespace kav::link::testing
