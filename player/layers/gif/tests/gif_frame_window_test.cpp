/*
 * Plays generated GIFs through GifFrameWindow and checks that it gives the right picture for an
 * index while it holds few textures and decodes little. Reset takes a reader and a callback that
 * turns a decoded image into a texture; after it, Frame fetches the picture to show and
 * PrepareAhead works on later ones, from the same thread or a second one. A frame is recognised by
 * the colour of one probe pixel, and the work is measured by DecodedFrames and a count of callback
 * calls.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/gif/gif_frame_window.h"
#include "player/layers/gif/tests/gif_fixture.h"

namespace kav::layers {
namespace {

using namespace testing;

constexpr int kW = 40, kH = 30;

// The colour frame i of MakeSparseGif(kW, kH, ...) shows at its own pixel, and where that pixel is.
QRgb SparseColour(size_t i) {
    // Frames i and i + 40 share a pixel, since 280 and 120 are multiples of kW and kH, but 40 % 3
    // is 1, so their colours differ. Frame 299 is white at (13, 27).
    return kGifPalette[1 + i % 3];
}
QPoint SparsePixel(size_t i) {
    return {static_cast<int>((i * 7) % kW), static_cast<int>((i * 3) % kH)};
}

// The callback keeps a pointer to the fixture, so a fixture must stay where it was built. The
// result of Reset goes into ok because a fatal assertion cannot be used in a constructor.
struct WindowFixture {
    explicit WindowFixture(int frames) : device(PlayerDevice(kW, kH)) {
        auto reader = std::make_unique<GifFrameReader>(MakeSparseGif(kW, kH, frames));
        ok = window.Reset(std::move(reader), [this](const QImage& frame) {
            made.fetch_add(1);
            return TextureFromImage(*device, frame);
        });
    }
    QRgb PixelOf(const TexturePtr& texture, QPoint at) const {
        return kav::d3d::SurfaceToImage(texture->surface()).pixel(at);
    }
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    GifFrameWindow window;
    // Atomic because one test calls PrepareAhead from a second thread, which may run the callback
    // there.
    std::atomic<int> made{0};
    bool ok = false;
};

TEST(GifFrameWindow, PlaysALongAnimationWithAFewFramesHeldAndEachFrameDecodedOnceALoop) {
    constexpr size_t kFrames = 300;
    WindowFixture f(kFrames);
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.window.Count(), kFrames);
    // Reset read the animation once, for its first frames and its last.
    EXPECT_EQ(f.window.DecodedFrames(), kFrames);
    EXPECT_EQ(f.PixelOf(f.window.Last(), SparsePixel(kFrames - 1)), SparseColour(kFrames - 1));
    for (int loop = 0; loop < 2; ++loop) {
        for (size_t i = 0; i < kFrames; ++i) {
            const TexturePtr texture = f.window.Frame(i);
            ASSERT_TRUE(texture) << i;
            ASSERT_EQ(f.PixelOf(texture, SparsePixel(i)), SparseColour(i)) << "frame " << i;
            f.window.PrepareAhead();
            ASSERT_LE(f.window.KeptCount(), GifFrameWindow::kKeptFrames);
        }
    }
    // Two loops read each frame about twice more (a restart reads the kept first frames again).
    EXPECT_LE(f.window.DecodedFrames(), 3 * kFrames + 2 * GifFrameWindow::kKeptFrames);
    EXPECT_LE(f.made.load(), static_cast<int>(2 * kFrames + 2 * GifFrameWindow::kKeptFrames + 1));
}

TEST(GifFrameWindow, AShortAnimationIsMadeOnceAndKept) {
    WindowFixture f(3);
    ASSERT_TRUE(f.ok);
    for (int loop = 0; loop < 20; ++loop)
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(f.PixelOf(f.window.Frame(i), SparsePixel(i)), SparseColour(i));
            f.window.PrepareAhead();
        }
    EXPECT_EQ(f.window.DecodedFrames(), 3u);
    EXPECT_EQ(f.made.load(), 3);
    EXPECT_EQ(f.window.Last(), f.window.Frame(2));
    EXPECT_FALSE(f.window.Frame(3));
}

TEST(GifFrameWindow, FramesMadeAheadOnAnotherThreadAreTheRightOnes) {
    constexpr size_t kFrames = 120;
    WindowFixture f(kFrames);
    ASSERT_TRUE(f.ok);
    std::atomic<bool> done{false};
    std::thread ahead([&] {
        while (!done)
            f.window.PrepareAhead();
    });
    for (int loop = 0; loop < 3; ++loop)
        for (size_t i = 0; i < kFrames; ++i) {
            const TexturePtr texture = f.window.Frame(i);
            ASSERT_TRUE(texture);
            EXPECT_EQ(f.PixelOf(texture, SparsePixel(i)), SparseColour(i)) << "frame " << i;
        }
    // The flag has to be set before the join, or the loop in the other thread would not end. The
    // join comes before f is destroyed, which that thread uses.
    done = true;
    ahead.join();
}

TEST(GifFrameWindow, ADamagedAnimationHoldsItsLastReadableFrame) {
    const QByteArray whole = MakeGif(8, 8, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {0, 10}, {1, 10}});
    // The last image is cut in its data: the scan counts it, the decoder reads at most a part.
    const QByteArray five = MakeGif(8, 8, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {0, 10}});
    // Without its trailer byte, five ends where image 5 starts in whole. The next 21 bytes are 8
    // of graphic control, 10 of image descriptor, the code size, a block length and one data byte
    // out of 37. That byte holds one whole pixel code, so the probe at (3, 3) cannot come from
    // image 5.
    const QByteArray cut = whole.left(five.size() - 1 + 21);
    auto device = PlayerDevice(8, 8);
    GifFrameWindow window;
    ASSERT_TRUE(window.Reset(std::make_unique<GifFrameReader>(cut),
                             [&](const QImage& frame) { return TextureFromImage(*device, frame); }));
    ASSERT_EQ(window.Count(), 6u);
    for (int loop = 0; loop < 2; ++loop)
        for (size_t i = 0; i < 6; ++i) {
            const TexturePtr texture = window.Frame(i);
            ASSERT_TRUE(texture) << i;
            const QRgb expected = kGifPalette[i == 5 ? 0 : i % 4];  // frame 5 holds frame 4
            EXPECT_EQ(kav::d3d::SurfaceToImage(texture->surface()).pixel(3, 3), expected) << i;
            window.PrepareAhead();
        }
}

TEST(GifFrameWindow, AFileWithoutAReadableFirstFrameLeavesItEmpty) {
    auto device = PlayerDevice(8, 8);
    GifFrameWindow window;
    // 13 bytes of header and screen, 12 of palette, 8 of graphic control and 10 of image
    // descriptor.
    const QByteArray head = MakeGif(8, 8, {{0, 10}}).left(13 + 12 + 8 + 10);  // no image data
    EXPECT_FALSE(window.Reset(std::make_unique<GifFrameReader>(head),
                              [&](const QImage& frame) { return TextureFromImage(*device, frame); }));
    EXPECT_EQ(window.Count(), 0u);
    EXPECT_FALSE(window.Frame(0));
}

}  // namespace
}  // namespace kav::layers
