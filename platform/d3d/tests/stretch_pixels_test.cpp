// StretchRect against a plain reference that reads the whole source rectangle first and computes every
// target pixel on its own: sizes, rectangles, filters, formats, odd YV12 shapes and overlapping
// rectangles of one surface, compared pixel for pixel over the whole target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/d3d/software_device.h"
#include "platform/d3d/yv12.h"

namespace kav::d3d {
namespace {

// Reads one pixel of a planar surface: h rows of luma at the full pitch, then the V plane, then
// the U plane, each with h / 2 rows at half the pitch. One chroma sample serves a 2 x 2 block of
// pixels.
uint32_t ReferenceYv12(const Surface& s, int x, int y) {
    const auto bytes = s.bytes();
    const int pitch = s.pitch();
    const int h = s.height();
    const int cp = pitch / 2;
    const size_t vStart = static_cast<size_t>(h) * pitch;
    const size_t uStart = vStart + static_cast<size_t>(h / 2) * cp;
    const uint8_t yy = bytes[static_cast<size_t>(y) * pitch + x];
    // Odd sizes have no chroma sample of their own for the last row or column, so the last one is
    // reused. With h = 5 there are two chroma rows, and y = 4 gives 2, clamped to 1.
    const size_t ci = static_cast<size_t>(std::min(y / 2, h / 2 - 1)) * cp + std::min(x / 2, cp - 1);
    // A surface of one row has no chroma rows; 128 is neutral chroma, and the index above, which
    // wraps for h = 1, is then not used.
    const uint8_t vv = h >= 2 ? bytes[vStart + ci] : 128;
    const uint8_t uu = h >= 2 ? bytes[uStart + ci] : 128;
    // The conversion is shared with the library, so the comparison shows which samples are taken,
    // not whether the conversion formula is right.
    return Yv12ToArgb(yy, uu, vv);
}

// Copies the rectangle row by row into a packed array, so pixel (x, y) of the rectangle is at y *
// width + x whatever the surface's pitch.
std::vector<uint32_t> ReferenceRead(const Surface& s, const Rect& r) {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (s.format() == Format::YV12) {
                out.push_back(ReferenceYv12(s, x, y));
            } else {
                // The unused byte of X8R8G8B8 holds random values after Scribble and must read as
                // opaque.
                out.push_back(s.Row(y)[x] | (s.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u));
            }
        }
    }
    return out;
}

// The results are compared exactly, and a product with 1/255 can differ in its last bit from a
// division by 255, so the form of this expression matters.
float ReferenceUnit(uint32_t p, int shift) {
    return static_cast<float>((p >> shift) & 0xFF) * (1.0f / 255.0f);
}

// In the default rounding mode halves go to the even level: 0.5 gives 127.5 and so 128.
uint32_t ReferenceByte(float x) {
    return static_cast<uint32_t>(std::nearbyint(std::clamp(x, 0.0f, 1.0f) * 255.0f));
}

float ReferenceLerp(float from, float to, float t) {
    return from * (1 - t) + to * t;
}

// The whole target after the stretch, from a copy of it taken before.
std::vector<uint32_t> ReferenceStretch(const Surface& source, const Rect& sr, const Surface& dest,
                                       const Rect& dr, TextureFilter filter) {
    const std::vector<uint32_t> pixels = ReferenceRead(source, sr);
    // Starts from the target's old pixels, so anything the stretch writes outside its rectangle
    // shows up as a difference.
    std::vector<uint32_t> out = ReferenceRead(dest, Rect{0, 0, dest.width(), dest.height()});
    if (dest.format() == Format::X8R8G8B8) {
        // The reader forces opaque alpha; the target keeps its stored pixels outside the rectangle.
        for (int y = 0; y < dest.height(); ++y) {
            for (int x = 0; x < dest.width(); ++x)
                out[static_cast<size_t>(y) * dest.width() + x] = dest.Row(y)[x];
        }
    }
    const int sw = sr.Width(), sh = sr.Height(), dw = dr.Width(), dh = dr.Height();
    // Clamps to the source rectangle and not to the surface, so filtering at an edge does not draw
    // in pixels from outside the rectangle.
    auto at = [&](int x, int y) {
        return pixels[static_cast<size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)];
    };
    for (int y = 0; y < dh; ++y) {
        // Maps pixel centres to pixel centres. For 32 rows drawn into 20, y = 0 gives 0.5 * 1.6 -
        // 0.5 = 0.3, a blend of 70% of row 0 and 30% of row 1.
        const double fy = (y + 0.5) * sh / dh - 0.5;
        for (int x = 0; x < dw; ++x) {
            const double fx = (x + 0.5) * sw / dw - 0.5;
            uint32_t p = 0;
            // At equal size the linear weights would all be zero, so taking the nearest pixel
            // gives the same colour.
            if (filter != TextureFilter::Linear || (sw == dw && sh == dh)) {
                // The products are positive, so the cast rounds down: for 64 columns into 23, x =
                // 0 gives 1.39 and takes column 1.
                p = at(static_cast<int>((x + 0.5) * sw / dw), static_cast<int>((y + 0.5) * sh / dh));
            } else {
                // Enlarging makes fx negative at the left edge, where a plain cast would round
                // towards zero. For 37 columns into 50, x = 0 gives -0.13, so x0 is -1 and ax
                // 0.87; both neighbours then clamp to column 0.
                const int x0 = static_cast<int>(std::floor(fx));
                const int y0 = static_cast<int>(std::floor(fy));
                const float ax = static_cast<float>(fx - x0);
                const float ay = static_cast<float>(fy - y0);
                for (int shift = 0; shift < 32; shift += 8) {
                    const float top = ReferenceLerp(ReferenceUnit(at(x0, y0), shift),
                                                    ReferenceUnit(at(x0 + 1, y0), shift), ax);
                    const float bottom = ReferenceLerp(ReferenceUnit(at(x0, y0 + 1), shift),
                                                       ReferenceUnit(at(x0 + 1, y0 + 1), shift), ax);
                    // Rounds once, after both directions are blended; rounding the two rows first
                    // could shift the result by a level.
                    p |= ReferenceByte(ReferenceLerp(top, bottom, ay)) << shift;
                }
            }
            if (dest.format() == Format::X8R8G8B8) p |= 0xFF000000u;
            out[static_cast<size_t>(dr.top + y) * dest.width() + dr.left + x] = p;
        }
    }
    return out;
}

// Takes the stored pixels as they are, unlike ReferenceRead, so the comparison covers the alpha
// byte of X8R8G8B8 targets too.
std::vector<uint32_t> Pixels(const Surface& s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s.height(); ++y)
        out.insert(out.end(), s.Row(y), s.Row(y) + s.width());
    return out;
}

// Fills every byte of the surface, chroma planes included. The generator's sequence is fixed by
// the standard, so a seed gives the same pixels on each run.
void Scribble(Surface& s, uint32_t seed) {
    std::mt19937 random(seed);
    for (uint8_t& b : s.bytes())
        b = static_cast<uint8_t>(random());
}

struct StretchCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    Format sourceFormat;
    int sourceWidth, sourceHeight;
    Rect sourceRect;  // empty: the whole surface
    Format destFormat;
    int destWidth, destHeight;
    Rect destRect;  // empty: the whole surface
    TextureFilter filter;
};

class StretchPixels : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchPixels, MatchesTheReference) {
    const StretchCase& c = GetParam();
    auto device = SoftwareDevice::Create({8, 8, Format::A8R8G8B8, nullptr});
    // System-memory surfaces of any shape, so that odd YV12 layouts are covered too.
    Surface source(c.sourceWidth, c.sourceHeight, c.sourceFormat, Pool::SystemMem, kUsageNone, 0);
    Surface dest(c.destWidth, c.destHeight, c.destFormat, Pool::SystemMem, kUsageNone, 0);
    // The seeds differ so that old target pixels are not mistaken for copied source pixels.
    Scribble(source, 1);
    Scribble(dest, 2);
    // An empty rectangle is passed as null while the reference gets the full bounds, which also
    // checks that null means the whole surface.
    const Rect* sr = c.sourceRect.Empty() ? nullptr : &c.sourceRect;
    const Rect* dr = c.destRect.Empty() ? nullptr : &c.destRect;
    // Must be worked out before the call, since it needs the target's pixels from before the
    // stretch.
    const auto expected = ReferenceStretch(source, sr ? *sr : Rect{0, 0, c.sourceWidth, c.sourceHeight}, dest,
                                           dr ? *dr : Rect{0, 0, c.destWidth, c.destHeight}, c.filter);
    ASSERT_EQ(device->StretchRect(source, sr, dest, dr, c.filter), kOk);
    const auto got = Pixels(dest);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], expected[i]) << "pixel " << i % c.destWidth << ", " << i / c.destWidth;
    }
}

constexpr Format kYv12 = Format::YV12;
constexpr Format kArgb = Format::A8R8G8B8;
constexpr Format kXrgb = Format::X8R8G8B8;
constexpr TextureFilter kLinear = TextureFilter::Linear;
constexpr TextureFilter kPoint = TextureFilter::Point;

// Among the cases, "Yv12OddSameSize" copies 6 x 4 pixels from the odd corner (1, 1), so the chroma
// blocks do not line up with the rectangle, and "ArgbOnePixel" clamps all four neighbours to the
// one source pixel.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchPixels,
    ::testing::Values(
        StretchCase{"Yv12SameSize", kYv12, 64, 32, {}, kXrgb, 64, 32, {}, kLinear},
        StretchCase{"Yv12Down", kYv12, 64, 32, {}, kXrgb, 40, 20, {}, kLinear},
        StretchCase{"Yv12RectsUp", kYv12, 64, 32, {5, 3, 38, 30}, kArgb, 100, 50, {3, 5, 97, 44}, kLinear},
        StretchCase{"Yv12PointDown", kYv12, 64, 32, {}, kXrgb, 23, 13, {}, kPoint},
        StretchCase{"Yv12OddSurface", kYv12, 7, 5, {}, kXrgb, 11, 9, {}, kLinear},
        StretchCase{"Yv12OddSameSize", kYv12, 7, 5, {1, 1, 7, 5}, kXrgb, 9, 9, {2, 3, 8, 7}, kPoint},
        StretchCase{"Yv12OneRow", kYv12, 6, 1, {}, kXrgb, 6, 1, {}, kLinear},
        StretchCase{"Yv12OneColumn", kYv12, 1, 4, {}, kArgb, 3, 4, {}, kLinear},
        StretchCase{"Yv12WidthOnly", kYv12, 16, 8, {}, kXrgb, 16, 5, {}, kLinear},
        StretchCase{"ArgbUpLinear", kArgb, 37, 23, {}, kArgb, 50, 61, {}, kLinear},
        StretchCase{"XrgbDownLinear", kXrgb, 37, 23, {}, kArgb, 20, 11, {}, kLinear},
        StretchCase{
            "ArgbPointIntoXrgb", kArgb, 37, 23, {2, 2, 30, 20}, kXrgb, 40, 40, {1, 1, 39, 17}, kPoint},
        StretchCase{
            "ArgbSameSizeRects", kArgb, 37, 23, {4, 4, 20, 14}, kXrgb, 30, 30, {10, 12, 26, 22}, kLinear},
        StretchCase{"ArgbOnePixel", kArgb, 1, 1, {}, kArgb, 5, 3, {}, kLinear}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return info.param.name; });

// The target rectangle starts inside the source, so a stretch that read as it wrote would pick up
// its own output: with 20 rows drawn into 24, target row 6 takes source row 5, which target row 0
// has already overwritten.
TEST(StretchPixels, OverlappingRectanglesOfOneSurfaceReadTheSourceFirst) {
    auto device = SoftwareDevice::Create({8, 8, Format::A8R8G8B8, nullptr});
    for (const TextureFilter filter : {kPoint, kLinear}) {
        Surface surface(40, 30, kXrgb, Pool::SystemMem, kUsageNone, 0);
        Scribble(surface, 3);
        const Rect from{0, 0, 30, 20};
        const Rect to{5, 5, 38, 29};
        // The reference works from this copy, as source and as old target, so the expected pixels
        // do not depend on the surface being drawn.
        Surface before(40, 30, kXrgb, Pool::SystemMem, kUsageNone, 0);
        std::copy(surface.bytes().begin(), surface.bytes().end(), before.bytes().begin());
        auto expected = ReferenceStretch(before, from, before, to, filter);
        ASSERT_EQ(device->StretchRect(surface, &from, surface, &to, filter), kOk);
        EXPECT_EQ(Pixels(surface), expected);
    }
}

TEST(StretchPixels, ReadBackCopiesRenderTargetsWithOpaqueAlphaForX8R8G8B8) {
    auto device = SoftwareDevice::Create({8, 8, Format::A8R8G8B8, nullptr});
    for (const Format format : {kXrgb, kArgb}) {
        Surface target(13, 7, format, Pool::SystemMem, kUsageRenderTarget, 0);
        Scribble(target, 4);
        // For X8R8G8B8 this holds full alpha in place of the random stored byte.
        const auto expected = ReferenceRead(target, Rect{0, 0, 13, 7});
        Surface copy(13, 7, kArgb, Pool::SystemMem, kUsageNone, 0);
        ASSERT_EQ(device->GetRenderTargetData(target, copy), kOk);
        EXPECT_EQ(Pixels(copy), expected);
        // Read back into itself.
        ASSERT_EQ(device->GetRenderTargetData(target, target), kOk);
        EXPECT_EQ(Pixels(target), expected);
    }
}

}  // namespace
}  // namespace kav::d3d
