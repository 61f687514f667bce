// Two surfaces trade their pixels only when they are alike in size and format; the other surface's
// kept fill is written before it goes, this surface's is dropped with the pixels it would have covered.
#include <gtest/gtest.h>

#include <memory>

#include "platform/d3d/surface.h"

namespace kav::d3d {
namespace {

std::unique_ptr<Surface> SurfaceOf(int w, int h, Format format, uint32_t pixel) {
    auto s = std::make_unique<Surface>(w, h, format, Pool::Default, kUsageRenderTarget, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->Row(y)[x] = pixel;
    return s;
}

bool EveryPixelIs(const Surface& s, uint32_t pixel) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.Row(y)[x] != pixel) return false;
    return true;
}

TEST(SurfaceExchangeTest, OnlySurfacesAlikeInSizeAndFormatTrade) {
    struct Case {
        const char* name;
        int w, h;
        Format format;
        bool traded;
    };
    const Case cases[] = {
        {"alike", 8, 4, Format::X8R8G8B8, true},
        {"wider", 9, 4, Format::X8R8G8B8, false},
        {"taller", 8, 5, Format::X8R8G8B8, false},
        {"other format", 8, 4, Format::A8R8G8B8, false},
    };
    for (const Case& c : cases) {
        const auto mine = SurfaceOf(8, 4, Format::X8R8G8B8, 0xFF112233u);
        const auto other = SurfaceOf(c.w, c.h, c.format, 0xFF445566u);
        EXPECT_EQ(mine->ExchangeBytesWith(*other), c.traded) << c.name;
        EXPECT_TRUE(EveryPixelIs(*mine, c.traded ? 0xFF445566u : 0xFF112233u)) << c.name;
        EXPECT_TRUE(EveryPixelIs(*other, c.traded ? 0xFF112233u : 0xFF445566u)) << c.name;
    }
    const auto alone = SurfaceOf(8, 4, Format::X8R8G8B8, 0xFF112233u);
    EXPECT_FALSE(alone->ExchangeBytesWith(*alone));
}

TEST(SurfaceExchangeTest, KeptFillsAreWrittenWhereTheyGoAndDroppedWhereReplaced) {
    const auto mine = SurfaceOf(8, 4, Format::X8R8G8B8, 0xFF112233u);
    const auto other = SurfaceOf(8, 4, Format::X8R8G8B8, 0xFF445566u);
    mine->DeferFill({Rect{0, 0, 8, 4}, 0xFF000000u});
    other->DeferFill({Rect{2, 1, 6, 3}, 0xFF778899u});
    ASSERT_TRUE(mine->ExchangeBytesWith(*other));
    // The other surface's fill came along written; nothing is left to write over the new pixels.
    EXPECT_EQ(mine->Row(1)[2], 0xFF778899u);
    EXPECT_EQ(mine->Row(0)[0], 0xFF445566u);
    EXPECT_TRUE(mine->TakeDeferredFill().empty());
    EXPECT_TRUE(other->TakeDeferredFill().empty());
    EXPECT_TRUE(EveryPixelIs(*other, 0xFF112233u));
}

}  // namespace
}  // namespace kav::d3d
