// Frames in memory shared with the X server: laid into the window as they are, refused when they are
// not in that memory or not of the window's kind, and the play window's frames go round in it. Runs
// on the xcb platform (the test program's X11 run); elsewhere there is no such memory.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstring>

#include "platform/d3d/surface.h"
#include "player/output/window/play_window.h"

namespace kav::output::shared_frames_test {

constexpr int kW = 64;
constexpr int kH = 45;

bool OnX11() {
    return QGuiApplication::platformName() == "xcb";
}

// A shown play window of kW x kH.
void Show(PlayWindow& window) {
    window.resize(kW, kH);
    window.show();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!window.isExposed() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
}

QImage Shown(PlayWindow& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Writes a pattern of `frame` into `pixels` (kW x kH, rows back to back), the unused byte not full.
void DrawPattern(uint8_t* pixels, int frame) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = 0x12000000u | static_cast<uint32_t>(frame * 40 % 256) << 16 |
                               static_cast<uint32_t>(x * 3) << 8 | static_cast<uint32_t>(y * 5);
            std::memcpy(pixels + (static_cast<size_t>(y) * kW + x) * 4, &p, 4);
        }
}

// The pattern as the screen shows it.
QImage ExpectedPattern(int frame) {
    QImage image(kW, kH, QImage::Format_RGB32);
    DrawPattern(image.bits(), frame);
    return image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
}

QImage Opaque(const QImage& image) {
    QImage copy = image.copy();
    for (int y = 0; y < copy.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return copy;
}

TEST(X11SharedFramesTest, LaysAFrameInSharedMemoryIntoTheWindowAndRefusesAnyOther) {
    if (!OnX11()) GTEST_SKIP() << "shared frames are an X11 matter";
    PlayWindow window;
    Show(window);
    ASSERT_TRUE(window.isExposed());
    ASSERT_TRUE(window.SharedFrames()) << "the X server takes no shared memory";
    X11SharedFrames& shared = *window.SharedFrames();
    const auto id = static_cast<uint32_t>(window.winId());

    kav::d3d::PixelBytes bytes = shared.Allocate(static_cast<size_t>(kW) * kH * 4);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kW) * kH * 4);
    EXPECT_TRUE(bytes.allocated());
    DrawPattern(bytes.data(), 1);
    const QImage frame(bytes.data(), kW, kH, kW * 4, QImage::Format_RGB32);
    ASSERT_TRUE(shared.Put(id, frame));
    shared.WaitForPut();
    EXPECT_EQ(Shown(window), Opaque(frame));

    QImage own(kW, kH, QImage::Format_RGB32);
    DrawPattern(own.bits(), 2);
    const QImage translucent(bytes.data(), kW, kH, kW * 4, QImage::Format_ARGB32_Premultiplied);
    const QImage beyondTheBlock(bytes.data(), kW, kH + 1, kW * 4, QImage::Format_RGB32);
    struct Refused {
        const char* name;
        QImage frame;
    };
    for (const Refused& refused :
         {Refused{"the process's own memory", own}, Refused{"a translucent frame", translucent},
          Refused{"a frame longer than its memory", beyondTheBlock}}) {
        EXPECT_FALSE(shared.Put(id, refused.frame)) << refused.name;
    }
    // What the window showed stays.
    EXPECT_EQ(Shown(window), Opaque(frame));
}

// The play window's back buffer pixels, taken frame after frame, go round in shared memory, and the
// screen shows each frame as drawn: none is written again while the server may still read it.
TEST(X11SharedFramesTest, TakenFramesGoRoundInSharedMemoryAndEachReachesTheScreen) {
    if (!OnX11()) GTEST_SKIP() << "shared frames are an X11 matter";
    PlayWindow window;
    Show(window);
    ASSERT_TRUE(window.isExposed());
    ASSERT_TRUE(window.SharedFrames());
    WindowPresenter presenter(&window);
    kav::d3d::Surface back(kW, kH, kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Default,
                           kav::d3d::kUsageRenderTarget, 1);
    for (int frame = 0; frame < 10; ++frame) {
        DrawPattern(back.bytes().data(), frame);
        presenter.PresentDiscarding(back, [](int count, const std::function<void(int)>& work) {
            for (int band = 0; band < count; ++band)
                work(band);
        });
        const QImage expected = ExpectedPattern(frame);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Opaque(window.Frame()) != expected && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents();
        ASSERT_EQ(Opaque(window.Frame()), expected) << "frame " << frame;
        EXPECT_EQ(Shown(window), expected) << "frame " << frame;
        // The first frame is the back buffer's own memory; every later one lies in shared memory.
        if (frame > 0) {
            EXPECT_TRUE(window.SharedFrames()->Put(static_cast<uint32_t>(window.winId()), window.Frame()))
                << "frame " << frame;
        }
    }
}

}  // namespace kav::output::shared_frames_test
