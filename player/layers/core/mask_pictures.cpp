/*
 * Computes greyscale transition masks purely from formulas, so a given number yields the same
 * pattern on each run. MakeMaskPicture splits the number into one of twelve pattern families and
 * one of eight variants, asks MaskValue for the grey at each pixel centre and stores it as a byte.
 * The random-looking families draw on Hash, either directly or through ValueNoise, which blends
 * hashed grid corners. No state is kept between calls.
 */
#include "player/layers/core/mask_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kav::layers {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A deterministic value 0..1 for a pair of integers and a seed.
float Hash(int x, int y, int seed) {
    // The mixing relies on unsigned overflow wrapping around; in signed integers it would be
    // undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the quotient can reach 0 and 1 but never passes 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Smooth value noise over a grid of `cells` cells.
float ValueNoise(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The curve is flat at 0 and 1, so neighbouring cells meet without a crease.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed);
    const float c = Hash(x0, y0 + 1, seed), d = Hash(x0 + 1, y0 + 1, seed);
    const float top = a + (b - a) * smooth(fx);
    const float bottom = c + (d - c) * smooth(fx);
    return top + (bottom - top) * smooth(fy);
}

// Grey value 0..1 of mask family `family`, variant `variant` (0..7), at (u, v) in 0..1.
float MaskValue(int family, int variant, float u, float v) {
    const float angle = static_cast<float>(variant) * kPi / 4;
    const float du = u - 0.5f, dv = v - 0.5f;
    switch (family) {
        case 0: {  // linear sweep at one of eight angles
            const float d = du * std::cos(angle) + dv * std::sin(angle);
            // On a diagonal d reaches 0.707 at the corners, which the division turns into 0.5, so
            // the grey spans 0 to 1; at angle 0 it spans only about 0.15 to 0.85.
            return d / std::numbers::sqrt2_v<float> + 0.5f;
        }
        case 1: {  // ellipses from the centre, of growing flatness
            // Variants 4 to 7 start at 1.3 because a factor of 1 would repeat the circles of
            // variant 0.
            const float k = (variant < 4 ? 1.0f : 1.3f) + static_cast<float>(variant % 4) * 0.6f;
            const float d = std::hypot(variant < 4 ? du * k : du, variant < 4 ? dv : dv * k);
            return d / (0.5f * std::numbers::sqrt2_v<float> * k);
        }
        case 2: {  // circles from a point on the border
            const float pu = 0.5f + 0.5f * std::cos(angle), pv = 0.5f + 0.5f * std::sin(angle);
            return std::hypot(u - pu, v - pv) / std::numbers::sqrt2_v<float>;
        }
        case 3: {  // spirals
            const float turns = static_cast<float>(variant + 1);
            const float a = (std::atan2(dv, du) + kPi) / (2 * kPi);
            const float r = std::hypot(du, dv) / (0.5f * std::numbers::sqrt2_v<float>);
            return std::fmod(a + r * turns, 1.0f) * 0.5f + r * 0.5f;
        }
        case 4: {  // clock sweep from one of eight start angles
            float a = std::atan2(dv, du) - angle;
            // atan2 gives at least -pi and the start angle is at most 7/4 pi, so at most two turns
            // are added: -2.75 pi becomes 1.25 pi.
            while (a < 0)
                a += 2 * kPi;
            return a / (2 * kPi);
        }
        case 5: {  // diamonds from a point
            const float pu = 0.25f + 0.5f * static_cast<float>(variant % 2);
            const float pv = 0.25f + 0.5f * static_cast<float>((variant / 2) % 2);
            const float d = std::abs(u - pu) + std::abs(v - pv);
            // The farthest corner is 0.75 + 0.75 = 1.5 away, hence the divisor; variants 4 to 7
            // invert the grey.
            return variant >= 4 ? 1 - d / 1.5f : d / 1.5f;
        }
        case 6: {  // bands that open one after another
            const int n = 2 + variant;
            const float along = variant % 2 == 0 ? u : v;
            const float across = variant % 2 == 0 ? v : u;
            // With n = 2, across = 0.6 gives floor(1.2) / 2 = 0.5, so the second band runs from
            // grey 0.25 to 0.75 and the first from 0 to 0.5.
            const float band = std::floor(across * n) / n;
            return (along + band) / 2;
        }
        case 7: {  // squares of a grid in random order
            const int n = 4 + variant * 2;
            return Hash(static_cast<int>(u * n), static_cast<int>(v * n), 70 + variant);
        }
        case 8:  // clouds
            return ValueNoise(u, v, 4 + variant * 2, 80 + variant) * 0.7f +
                   ValueNoise(u, v, 16, 90 + variant) * 0.3f;
        case 9: {  // random blocks mixed with a sweep
            const int n = 8 + variant * 4;
            const float b = Hash(static_cast<int>(u * n), static_cast<int>(v * n), 100 + variant);
            return b * 0.6f + (variant % 2 == 0 ? u : v) * 0.4f;
        }
        case 10: {  // waves across a sweep
            const float waves = static_cast<float>(2 + variant);
            const float along = variant % 2 == 0 ? u : v;
            const float across = variant % 2 == 0 ? v : u;
            return along * 0.8f + 0.1f * (std::sin(across * waves * 2 * kPi) + 1);
        }
        default: {  // rays from the centre
            const int rays = 3 + variant;
            const float a = (std::atan2(dv, du) + kPi) / (2 * kPi) * rays;
            const float r = std::hypot(du, dv) / (0.5f * std::numbers::sqrt2_v<float>);
            return (a - std::floor(a)) * 0.5f + r * 0.5f;
        }
    }
}

}  // namespace

QImage MakeMaskPicture(int number) {
    if (number < 1 || number > kMaskPictureCount) return {};
    // Number 30 gives family 29 % 12 = 5 and variant 29 / 12 = 2: diamonds around (0.25, 0.75).
    const int family = (number - 1) % 12;
    const int variant = (number - 1) / 12;
    QImage image(kMaskPictureSize, kMaskPictureSize, QImage::Format_Grayscale8);
    for (int y = 0; y < kMaskPictureSize; ++y) {
        uchar* row = image.scanLine(y);
        const float v = (static_cast<float>(y) + 0.5f) / kMaskPictureSize;
        for (int x = 0; x < kMaskPictureSize; ++x) {
            // Pixel centres keep u and v strictly below 1, so u * n never reaches cell n, and off
            // 0.5, so atan2 never gets two zeros.
            const float u = (static_cast<float>(x) + 0.5f) / kMaskPictureSize;
            const float g = std::clamp(MaskValue(family, variant, u, v), 0.0f, 1.0f);
            row[x] = static_cast<uchar>(std::lround(g * 255.0f));
        }
    }
    return image;
}

std::string MaskPictureName(int number) {
    return "bmsk" + std::to_string(number);
}

}  // namespace kav::layers
