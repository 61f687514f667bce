/*
 * Checks how the strip is cut, that the built-in strip loads and is freed, and where the spinner
 * window is placed. The strips are painted in memory, so each expected pixel follows from the
 * drawing loop.
 */
#include "common/busyframes/circle_frames.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace kav::common {
namespace {

TEST(CircleProgress, AStripIsCutIntoSquareFrames) {
    QImage strip(360, 36, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    // Marks each frame with its own column and red value: for i = 3 the pixel is at x = 111, which
    // is column 3 of the frame starting at 108, with red 30. A frame cut at the wrong offset or
    // out of order fails below.
    for (int i = 0; i < 10; ++i)
        strip.setPixelColor(36 * i + i, 5, QColor(10 * i, 20, 30, 200));
    auto frames = CutCircleProgressFrames(strip);
    ASSERT_EQ(frames.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        QImage frame;
        ASSERT_TRUE(frame.loadFromData(frames[static_cast<size_t>(i)], "PNG"));
        EXPECT_EQ(frame.size(), QSize(36, 36));
        EXPECT_TRUE(frame.hasAlphaChannel());
        EXPECT_EQ(frame.pixelColor(i, 5), QColor(10 * i, 20, 30, 200)) << i;
        EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 0);
    }

    // 200 / 50 gives 4 frames, though the squares cut are 36 wide; the last one starts at x = 108.
    QImage tall(200, 50, QImage::Format_ARGB32);
    tall.fill(Qt::white);
    auto tallFrames = CutCircleProgressFrames(tall);
    ASSERT_EQ(tallFrames.size(), 4u);
    QImage frame;
    ASSERT_TRUE(frame.loadFromData(tallFrames[3], "PNG"));
    EXPECT_EQ(frame.size(), QSize(36, 36)) << "frames are 36 square whatever the strip height";

    std::vector<QByteArray> builtIn;
    LoadCircleProgressFrames(builtIn);
    EXPECT_EQ(builtIn.size(), 12u);
    FreeCircleProgressFrames(builtIn);
    EXPECT_TRUE(builtIn.empty());
}

TEST(BusyFormPosition, CentredWithNegativeLeftAndTopClampedToZero) {
    struct Case {
        QRect parent;
        QPoint expected;
    };
    // First case: 100 + (400 - 36) / 2 = 282 and 100 + (300 - 36) / 2 = 232. The second and third
    // clamp one axis each, so the other must stay centred.
    const Case cases[] = {
        {QRect(100, 100, 400, 300), QPoint(282, 232)},
        {QRect(-300, 10, 100, 100), QPoint(0, 42)},
        {QRect(10, -50, 100, 40), QPoint(42, 0)},
        {QRect(5, 5, 35, 35), QPoint(5, 5)},  // (35 - 36) / 2 rounds toward zero
        {QRect(-20, -20, 36, 36), QPoint(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BusyFormPosition(c.parent), c.expected) << c.parent.x() << "," << c.parent.y();
}

}  // namespace
}  // namespace kav::common
