/*
 * Runs the overlays against a made-up list of displays and a counter in place of the application's
 * quit, so neither the real screens nor the end of the program matter. Most tests call the Form
 * and WM methods directly instead of sending events, then check the overlays' state or grab a
 * window and read single pixels. The three displays have left edges 0, 1920 and 3200, from which
 * the expected coordinates follow.
 */
#include "mousepos/mouse_overlays.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include "mousepos/overlay_window.h"

namespace kav::mousepos {
namespace {

// Several rounds, so that calls queued while others run are handled too.
void Pump() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class MouseOverlaysTest : public ::testing::Test {
  protected:
    std::vector<DisplayMode> modes_ = {{1920, 1080}, {1280, 1024}, {1024, 768}};
    int closed_ = 0;
    // The first lambda reads modes_ at each call, so a test changes the displays by editing the
    // vector and calling WMDisplayChange.
    MouseOverlays overlays_{[this] { return modes_; }, [this] { ++closed_; }};
};

TEST_F(MouseOverlaysTest, OneOverlayPerDisplayFollowingTheirNumber) {
    overlays_.FormCreate();
    ASSERT_EQ(overlays_.OverlayCount(), 3);
    EXPECT_EQ(overlays_.Overlay(0)->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(overlays_.Overlay(1)->geometry(), QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(overlays_.Overlay(2)->geometry(), QRect(3200, 0, 1024, 768));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(overlays_.Overlay(i)->isVisible());
        EXPECT_TRUE(overlays_.Overlay(i)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(overlays_.Overlay(i)->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(overlays_.Overlay(i)->crosshair());
    }

    modes_.pop_back();
    overlays_.WMDisplayChange();
    EXPECT_EQ(overlays_.OverlayCount(), 2);
    modes_.pop_back();
    overlays_.WMDisplayChange();
    EXPECT_EQ(overlays_.OverlayCount(), 1);
    // Goes from one display to three in a single change, so two overlays are made in one call.
    modes_ = {{1920, 1080}, {1280, 1024}, {1024, 768}};
    overlays_.WMDisplayChange();
    ASSERT_EQ(overlays_.OverlayCount(), 3);
    EXPECT_EQ(overlays_.Overlay(2)->geometry(), QRect(3200, 0, 1024, 768));
    EXPECT_EQ(closed_, 0);
}

TEST_F(MouseOverlaysTest, TheOverlayUnderTheMouseDrawsCrosshairAndLabel) {
    overlays_.FormCreate();
    OverlayWindow* third = overlays_.Overlay(2);
    third->FormMouseMove(3300, 5);
    EXPECT_EQ(third->showinfo(), "X:3300  Y:5");
    const QImage image = third->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(1024, 768));
    // The mouse at 3300 is at 3300 - 3200 = 100 in this window.
    EXPECT_EQ(image.pixel(100, 400), qRgba(255, 255, 255, 255));  // the vertical line
    EXPECT_EQ(image.pixel(600, 5), qRgba(255, 255, 255, 255));    // the horizontal line
    EXPECT_EQ(qAlpha(image.pixel(600, 400)), 1);                  // nearly transparent elsewhere
    // The last pixel of the box: it starts at (115, 20) and measures 120 x 22, so it ends at (234,
    // 41).
    EXPECT_EQ(qAlpha(image.pixel(234, 41)), 220);                 // the label box
    int white = 0;
    // Counts inside the label box only. The lines, at x = 100 and y = 5, lie outside it, so the
    // white pixels can only be text.
    for (int y = 20; y < 42; ++y)
        for (int x = 115; x < 235; ++x)
            white += qRed(image.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 40) << "no text in the label";

    third->FormMouseLeave();
    const QImage cleared = third->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(cleared.pixel(100, 400)), 1);
}

// Where nothing composites the overlays with the desktop, each shows the desktop's picture under it
// (taken before it shows) behind the crosshair and label, instead of covering the desktop with black.
TEST_F(MouseOverlaysTest, BackdropShowsTheDesktopUnderEachOverlay) {
    std::vector<QRect> asked;
    overlays_.SetBackdropSource([&](const QRect& desktopRect) {
        asked.push_back(desktopRect);
        QImage picture(desktopRect.size(), QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        // One odd pixel near the corner shows that the picture is drawn unscaled and from the
        // window's origin.
        picture.setPixel(7, 9, qRgb(250, 10, 10));
        return picture;
    });
    overlays_.FormCreate();
    EXPECT_EQ(asked, (std::vector<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {3200, 0, 1024, 768}}));

    OverlayWindow* third = overlays_.Overlay(2);
    const QImage idle = third->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(idle.pixel(600, 400), qRgba(40, 90, 160, 255));
    EXPECT_EQ(idle.pixel(7, 9), qRgba(250, 10, 10, 255));

    third->FormMouseMove(3300, 5);
    const QImage image = third->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(600, 400), qRgba(40, 90, 160, 255));
    EXPECT_EQ(image.pixel(100, 400), qRgba(255, 255, 255, 255));  // the vertical line
    EXPECT_EQ(image.pixel(600, 5), qRgba(255, 255, 255, 255));    // the horizontal line
    // The label box darkens the desktop under it.
    EXPECT_LT(qBlue(image.pixel(234, 41)), 40);
    EXPECT_EQ(qAlpha(image.pixel(234, 41)), 255);

    // A display added later is read when its overlay is made.
    modes_.push_back({800, 600});
    overlays_.WMDisplayChange();
    ASSERT_EQ(asked.size(), 4u);
    // The new left edge is the sum of the widths before it: 1920 + 1280 + 1024 = 4224. Four
    // requests in all show that the existing overlays weren't read again.
    EXPECT_EQ(asked.back(), QRect(4224, 0, 800, 600));
}

TEST_F(MouseOverlaysTest, ArrowKeysMoveTheMouse) {
    overlays_.FormCreate();
    OverlayWindow* first = overlays_.Overlay(0);
    std::vector<std::pair<int32_t, int32_t>> moves;
    auto move = [&](int32_t x, int32_t y) { moves.emplace_back(x, y); };
    // Already at the left edge, so x stays 0, yet the move is still passed on.
    first->FormKeyDown(ArrowKey::Left, 0, 7, move);
    // Steps stop only at 0: y goes to 1080 although the display's last row is 1079.
    first->FormKeyDown(ArrowKey::Down, 5, 1079, move);
    first->FormKeyDown(ArrowKey::Right, 5, 1080, move);
    EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{0, 7}, {5, 1080}, {6, 1080}}));
    EXPECT_EQ(first->showinfo(), "X:6  Y:1080");
    EXPECT_TRUE(first->crosshair());
}

TEST_F(MouseOverlaysTest, AClickEndsTheProgramOnce) {
    overlays_.FormCreate();
    overlays_.PostCloseOverlays();
    overlays_.PostCloseOverlays();           // a second click while closing
    EXPECT_EQ(overlays_.OverlayCount(), 3);  // the ending runs from the event loop
    // Both queued endings run here; the first sets gclose and the second returns at once, which
    // keeps the counter at 1.
    Pump();
    EXPECT_EQ(overlays_.OverlayCount(), 0);
    EXPECT_TRUE(overlays_.closing());
    EXPECT_EQ(closed_, 1);
    overlays_.WMDisplayChange();  // display changes after the end create nothing
    EXPECT_EQ(overlays_.OverlayCount(), 0);
}

}  // namespace
}  // namespace kav::mousepos
