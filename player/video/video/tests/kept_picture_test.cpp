// A kept picture writes what the scaler would have drawn into the whole texture, from its own copy of
// the planes (the decoder's may change meanwhile), into the texture's rows or into a rectangle of a
// wider surface with nothing beside it touched.
#include "player/video/video/kept_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kav::playcontrol::kept_picture_test {
namespace {

using kav::d3d::Format;
using kav::d3d::Pool;
using kav::d3d::Rect;
using kav::d3d::Surface;

// A 4:2:0 picture whose samples vary over it, with rows longer than the picture as a decoder's are.
struct PatternPicture {
    PatternPicture(int w, int h) {
        const int sizes[3][2] = {{w, h}, {(w + 1) / 2, (h + 1) / 2}, {(w + 1) / 2, (h + 1) / 2}};
        for (int p = 0; p < 3; ++p) {
            const int stride = sizes[p][0] + 24;
            planes[p].resize(static_cast<size_t>(stride) * sizes[p][1]);
            for (int y = 0; y < sizes[p][1]; ++y)
                for (int x = 0; x < sizes[p][0]; ++x)
                    planes[p][static_cast<size_t>(y) * stride + x] =
                        static_cast<uint8_t>(16 + (x * 7 + y * 13 + p * 50) % 220);
            picture.data[p] = planes[p].data();
            picture.linesize[p] = stride;
        }
    }
    std::vector<uint8_t> planes[3];
    TFXPicture picture;
};

struct Case {
    const char* name;
    int pictureWidth, pictureHeight;
    Rect source;
    int textureWidth, textureHeight;
};

TEST(KeptPicture, WritesWhatTheScalerDrawsIntoTheWholeTexture) {
    const Case cases[] = {
        {"same size, odd width", 70, 48, {0, 0, 70, 48}, 70, 48},
        {"scaled down", 320, 200, {0, 0, 320, 200}, 80, 50},
        {"cropped", 96, 64, {10, 6, 60, 40}, 50, 34},
    };
    constexpr uint32_t kUntouched = 0x12345678u;
    for (const Case& c : cases) {
        PatternPicture decoded(c.pictureWidth, c.pictureHeight);
        Surface expected(c.textureWidth, c.textureHeight, Format::X8R8G8B8, Pool::Default, 0, 1);
        PictureScaler scaler;
        ASSERT_TRUE(scaler.Draw(decoded.picture, c.source, expected, {0, 0, c.textureWidth, c.textureHeight}))
            << c.name;

        KeptPicture kept;
        ASSERT_TRUE(kept.Keep(decoded.picture, c.pictureWidth, c.pictureHeight, c.source, c.textureWidth,
                              c.textureHeight))
            << c.name;
        // The decoder reuses its planes for the next picture.
        for (auto& plane : decoded.planes)
            std::fill(plane.begin(), plane.end(), uint8_t{128});

        Surface texture(c.textureWidth, c.textureHeight, Format::X8R8G8B8, Pool::Default, 0, 1);
        kept.Write(texture.bytes().data(), texture.pitch());
        for (int y = 0; y < c.textureHeight; ++y)
            ASSERT_TRUE(std::equal(texture.Row(y), texture.Row(y) + c.textureWidth, expected.Row(y)))
                << c.name << ", row " << y;

        // Into a rectangle of a wider frame, at an odd column.
        Surface frame(c.textureWidth + 9, c.textureHeight + 4, Format::X8R8G8B8, Pool::Default, 0, 1);
        for (int y = 0; y < frame.height(); ++y)
            std::fill(frame.Row(y), frame.Row(y) + frame.width(), kUntouched);
        kept.Write(reinterpret_cast<uint8_t*>(frame.Row(2) + 5), frame.pitch());
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const bool inside = x >= 5 && x < 5 + c.textureWidth && y >= 2 && y < 2 + c.textureHeight;
                ASSERT_EQ(frame.Row(y)[x], inside ? expected.Row(y - 2)[x - 5] : kUntouched)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

// A picture whose owner keeps its planes as they are is held, not copied, until the next one comes.
TEST(KeptPicture, HoldsAnOwnedPictureUntilTheNextOne) {
    PatternPicture decoded(64, 32);
    Surface expected(64, 32, Format::X8R8G8B8, Pool::Default, 0, 1);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Draw(decoded.picture, {0, 0, 64, 32}, expected, {0, 0, 64, 32}));
    TFXPicture owned = decoded.picture;
    owned.owner = std::make_shared<int>(0);
    KeptPicture kept;
    ASSERT_TRUE(kept.Keep(owned, 64, 32, {0, 0, 64, 32}, 64, 32));
    EXPECT_EQ(owned.owner.use_count(), 2);
    Surface texture(64, 32, Format::X8R8G8B8, Pool::Default, 0, 1);
    kept.Write(texture.bytes().data(), texture.pitch());
    EXPECT_TRUE(std::equal(texture.Row(0), texture.Row(0) + 64 * 32, expected.Row(0)));
    PatternPicture next(64, 32);
    ASSERT_TRUE(kept.Keep(next.picture, 64, 32, {0, 0, 64, 32}, 64, 32));
    EXPECT_EQ(owned.owner.use_count(), 1);
}

TEST(KeptPicture, RefusesAPictureWithoutPlanesOrAnEmptySource) {
    PatternPicture decoded(16, 16);
    KeptPicture kept;
    EXPECT_FALSE(kept.Keep(TFXPicture{}, 16, 16, {0, 0, 16, 16}, 16, 16));
    EXPECT_FALSE(kept.Keep(decoded.picture, 16, 16, {4, 4, 4, 16}, 16, 16));
    EXPECT_FALSE(kept.Keep(decoded.picture, 16, 16, {0, 0, 16, 16}, 0, 16));
}

}  // namespace
}  // namespace kav::playcontrol::kept_picture_test
