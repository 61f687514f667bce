// The play window's presenter: each presented back buffer reaches the window pixel for pixel, for
// opaque and translucent back buffers and with the rows copied by several threads; the buffers of
// frames sent before are written again only once nobody holds them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/d3d/surface.h"
#include "player/output/window/play_window.h"

namespace kav::output {
namespace {

using kav::d3d::Format;
using kav::d3d::Surface;

constexpr int kW = 64;
constexpr int kH = 45;

// A back buffer whose pixels tell the frame, the column and the row.
std::unique_ptr<Surface> BackBuffer(Format format, int frame) {
    auto s =
        std::make_unique<Surface>(kW, kH, format, kav::d3d::Pool::Default, kav::d3d::kUsageRenderTarget, 1);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            s->Row(y)[x] =
                0x80000000u | static_cast<uint32_t>(frame % 64) << 16 | (x & 0x7F) << 8 | (y & 0x7F);
    return s;
}

// What the window should show for that back buffer: an opaque buffer as an opaque image.
QImage Expected(const Surface& s) {
    QImage image(kW, kH,
                 s.format() == Format::X8R8G8B8 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = s.Row(y)[x];
            reinterpret_cast<uint32_t*>(image.scanLine(y))[x] =
                s.format() == Format::X8R8G8B8 ? p | 0xFF000000u : p;
        }
    }
    return image;
}

// Runs the bands on threads of their own, last band first.
void ThreadedBands(int count, const std::function<void(int)>& work) {
    std::vector<std::thread> threads;
    for (int band = count - 1; band >= 0; --band)
        threads.emplace_back(work, band);
    for (std::thread& t : threads)
        t.join();
}

TEST(WindowPresenterTest, EachFrameReachesTheWindowPixelForPixel) {
    for (const Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        for (const bool banded : {false, true}) {
            PlayWindow window;
            WindowPresenter presenter(&window);
            for (int frame = 0; frame < 4; ++frame) {
                const auto back = BackBuffer(format, frame);
                if (banded) {
                    presenter.Present(*back, ThreadedBands);
                } else {
                    presenter.Present(*back);
                }
                QCoreApplication::processEvents();
                EXPECT_EQ(window.Frame(), Expected(*back)) << "frame " << frame << " banded " << banded;
            }
        }
    }
}

TEST(WindowPresenterTest, AFrameStillHeldIsNeverWrittenOver) {
    PlayWindow window;
    WindowPresenter presenter(&window);
    QImage held;
    QImage heldExpected;
    for (int frame = 0; frame < 12; ++frame) {
        const auto back = BackBuffer(Format::A8R8G8B8, frame);
        presenter.Present(*back, ThreadedBands);
        QCoreApplication::processEvents();
        ASSERT_EQ(window.Frame(), Expected(*back)) << "frame " << frame;
        if (frame == 5) {
            held = window.Frame();
            heldExpected = Expected(*back);
        }
    }
    EXPECT_EQ(held, heldExpected);
}

// The same pixels in the same format; the unused byte of an opaque image's pixels is not compared.
bool SameFrame(const QImage& shown, const QImage& expected) {
    if (shown.format() != expected.format() || shown.size() != expected.size()) return false;
    const uint32_t used = shown.format() == QImage::Format_RGB32 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const uint32_t*>(expected.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if ((a[x] & used) != (b[x] & used)) return false;
        }
    }
    return true;
}

// One back buffer drawn anew and presented frame after frame, its pixels taken each time: every frame
// reaches the window, the back buffer keeps its size, and a frame still held is never written over
// by the frames after it.
TEST(WindowPresenterTest, TakenBackBufferPixelsReachTheWindowAndAreNeverWrittenWhileHeld) {
    for (const Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        PlayWindow window;
        WindowPresenter presenter(&window);
        Surface back(kW, kH, format, kav::d3d::Pool::Default, kav::d3d::kUsageRenderTarget, 1);
        QImage held;
        QImage heldExpected;
        for (int frame = 0; frame < 12; ++frame) {
            const auto drawn = BackBuffer(format, frame);
            for (int y = 0; y < kH; ++y)
                std::copy_n(drawn->Row(y), kW, back.Row(y));
            const QImage expected = Expected(back);
            presenter.PresentDiscarding(back, ThreadedBands);
            ASSERT_EQ(back.bytes().size(), static_cast<size_t>(kW) * kH * 4);
            QCoreApplication::processEvents();
            ASSERT_TRUE(SameFrame(window.Frame(), expected)) << "frame " << frame;
            if (frame == 5) {
                held = window.Frame();
                heldExpected = expected;
            }
        }
        EXPECT_TRUE(SameFrame(held, heldExpected));
    }
}

// Counts the calls queued to an object.
class QueuedCalls final : public QObject {
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) ++count;
        return false;
    }
};

TEST(WindowPresenterTest, FramesPresentedWhileTheWindowIsBusyQueueOneCallThatShowsTheNewest) {
    PlayWindow window;
    QueuedCalls calls;
    window.installEventFilter(&calls);
    WindowPresenter presenter(&window);
    std::unique_ptr<Surface> back;
    // The GUI thread serves no events while ten frames are presented.
    for (int frame = 0; frame < 10; ++frame) {
        back = BackBuffer(Format::A8R8G8B8, frame);
        presenter.Present(*back);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(window.Frame(), Expected(*back));
    // The next frame queues a call of its own.
    back = BackBuffer(Format::A8R8G8B8, 10);
    presenter.Present(*back);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.count, 2);
    EXPECT_EQ(window.Frame(), Expected(*back));
}

// What the window shows on the screen, as opaque pixels.
QImage Shown(PlayWindow& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// An image of `format` whose pixels tell the column and the row; the top byte holds `top`.
QImage Pattern(int w, int h, QImage::Format format, uint32_t top) {
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(image.scanLine(y))[x] =
                top << 24 | static_cast<uint32_t>(x * 3) << 8 | static_cast<uint32_t>(y * 5 % 128);
    return image;
}

// The window shows every kind of frame it is given: an opaque one of its size whatever the unused byte
// of its pixels holds, a translucent one over black, and one of another size scaled to the window.
TEST(PlayWindowTest, ShowsEachFrameOnTheScreen) {
    PlayWindow window;
    window.resize(kW, kH);
    window.show();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!window.isExposed() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents();
    ASSERT_TRUE(window.isExposed());

    const QImage opaque = Pattern(kW, kH, QImage::Format_RGB32, 0x12);
    const QImage translucent = Pattern(kW, kH, QImage::Format_ARGB32_Premultiplied, 0x80);
    const QImage small = Pattern(kW / 2, kH / 2, QImage::Format_RGB32, 0xFF);
    struct Case {
        const char* name;
        QImage frame;
        QImage expected;
    };
    const Case cases[] = {
        {"opaque of the window's size", opaque, opaque.convertToFormat(QImage::Format_RGB32)},
        // Premultiplied over black leaves the colour channels as they are.
        {"translucent", translucent, Pattern(kW, kH, QImage::Format_RGB32, 0xFF)},
        {"half the size", small, small.scaled(kW, kH, Qt::IgnoreAspectRatio, Qt::FastTransformation)},
    };
    for (const Case& c : cases) {
        window.SetFrame(c.frame);
        const QImage shown = Shown(window);
        EXPECT_EQ(shown, c.expected.convertToFormat(QImage::Format_RGB32)) << c.name;
    }
}

}  // namespace
}  // namespace kav::output
