// A continuous movement shifted between texels: the device draws it a row at a time, every pixel
// sampled by the linear filter halfway between the two texels it falls between, the pages' ends
// clamped; the values are worked out by hand from the pages below. The pixel program gives the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

constexpr int kW = 8;
constexpr int kH = 4;

// Outgoing page: red 20 x column, green 60 x row, blue 0x10. Incoming page: red 100 + 20 x column,
// green 30 + 60 x row, blue 0x80. Opaque, so that the blue tells the page.
QImage Page(bool incoming) {
    QImage image(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y,
                           incoming ? qRgb(100 + 20 * x, 30 + 60 * y, 0x80) : qRgb(20 * x, 60 * y, 0x10));
    }
    return image;
}

struct Shifted {
    const char* effect;
    int playLength;
    float progress;
    // Along the movement, for each column (horizontal) or row (vertical): the red or the green the
    // pixel shows and whether it is taken from the incoming page.
    std::vector<int> level;
    std::vector<bool> incoming;
};

// With a page of 8 texels, progress 2.25 of 8 shifts by 2.25 texels: pixel x of a leftward movement
// lies 2.25 texels on at x + 2.25, so it is texel x + 2 with a quarter of x + 3; the outgoing page's
// last pixel is clamped to its texel 7, and from x = 6 on the incoming page shows from its texel
// 0.25. The same progress of 32 (9 of 32) shifts by the same share.
const Shifted kShifts[] = {
    {"Continuous_left", 8, 2.25f, {45, 65, 85, 105, 125, 140, 105, 125}, {0, 0, 0, 0, 0, 0, 1, 1}},
    {"Continuous_left", 32, 9.0f, {45, 65, 85, 105, 125, 140, 105, 125}, {0, 0, 0, 0, 0, 0, 1, 1}},
    // Rightward: the incoming page shows its texels 5.75 and 6.75 on the left, then the outgoing page
    // from its clamped texel 0 (at -0.25), 0.75, 1.75 ...
    {"Continuous_right", 8, 2.25f, {215, 235, 0, 15, 35, 55, 75, 95}, {1, 1, 0, 0, 0, 0, 0, 0}},
    // Upward by 1.25 of 4 rows: rows 1.25, 2.25, 3.25 (clamped to 3) of the outgoing page, then the
    // incoming page's row 0.25.
    {"Continuous_upward", 4, 1.25f, {75, 135, 180, 45}, {0, 0, 0, 1}},
    // Downward: the incoming page's row 2.75, then the outgoing page from its clamped row 0, then
    // rows 0.75 and 1.75.
    {"Continuous_downward", 4, 1.25f, {195, 0, 45, 105}, {1, 0, 0, 0}},
};

QImage DrawShifted(const Shifted& c, PixelPaths paths, uint64_t* programPixels) {
    auto device = MakeDevice(kW, kH);
    device->SetPixelPaths(paths);
    device->SetDrawThreads(1);
    device->Clear({}, 0);
    std::shared_ptr<Effect> e;
    EXPECT_EQ(device->CreateEffect(c.effect, e), kOk) << c.effect;
    if (!e) return {};
    e->SetTexture(e->GetParameterByName("base_Texa"), TextureOf(*device, Page(true)));
    e->SetTexture(e->GetParameterByName("base_Texb"), TextureOf(*device, Page(false)));
    e->SetInt(e->GetParameterByName("PlayLength"), c.playLength);
    e->SetFloat(e->GetParameterByName("Progress"), c.progress);
    e->SetFloat(e->GetParameterByName("Alpha"), 1.0f);
    const uint64_t before = device->ProgramPixelsDrawn();
    EXPECT_EQ(DrawEffectQuad(*device, *e, MakeBuffer(*device, TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu))), kOk);
    if (programPixels != nullptr) *programPixels = device->ProgramPixelsDrawn() - before;
    return SurfaceImage(*device->GetRenderTarget(), kW, kH);
}

TEST(MovementRows, ShiftsBetweenTexelsAreSampledLinearlyOnTheRowPath) {
    for (const Shifted& c : kShifts) {
        const bool horizontal =
            std::string(c.effect) == "Continuous_left" || std::string(c.effect) == "Continuous_right";
        for (const PixelPaths paths : {PixelPaths::Vector, PixelPaths::Scalar}) {
            uint64_t programPixels = 0;
            const QImage image = DrawShifted(c, paths, &programPixels);
            ASSERT_FALSE(image.isNull());
            const char* path = paths == PixelPaths::Vector ? "rows" : "pixel program";
            if (paths == PixelPaths::Vector) {
                EXPECT_EQ(programPixels, 0u) << c.effect << ": left to the pixel program";
            }
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const int along = horizontal ? x : y;
                    const bool incoming = c.incoming[static_cast<size_t>(along)];
                    const QRgb p = image.pixel(x, y);
                    // Across the movement every pixel keeps its own column or row of the page.
                    const int across =
                        horizontal ? (incoming ? 30 : 0) + 60 * y : (incoming ? 100 : 0) + 20 * x;
                    const int level = horizontal ? qRed(p) : qGreen(p);
                    const int other = horizontal ? qGreen(p) : qRed(p);
                    const auto where = std::string(c.effect) + " " + std::to_string(c.progress) + " of " +
                                       std::to_string(c.playLength) + ", " + path + ", pixel " +
                                       std::to_string(x) + "," + std::to_string(y);
                    EXPECT_EQ(qBlue(p), incoming ? 0x80 : 0x10) << where;
                    EXPECT_EQ(qAlpha(p), 255) << where;
                    EXPECT_NEAR(level, c.level[static_cast<size_t>(along)], 1) << where;
                    EXPECT_EQ(other, across) << where;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kav::d3d
