/*
 * Feeds FrameStats with made-up frame times and checks the frame rate and its text. Each call
 * passes the running time and the frame's length; the text is renewed only once more than a second
 * has gathered, and is kept in between.
 */
#include "player/render/renderer/frame_stats.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace kav::render {
namespace {

TEST(FrameStatsTest, TextIsEmptyUntilMoreThanASecondPassed) {
    QLocale::setDefault(QLocale::c());
    FrameStats stats;
    for (int i = 1; i <= 30; ++i)
        stats.updatestats(i * 0.02, 0.02);  // 0.6 s
    EXPECT_EQ(stats.g_fps(), "");
    for (int i = 31; i <= 51; ++i)
        stats.updatestats(i * 0.02, 0.02);  // 1.02 s, 51 frames
    // 51 frames in 1.02 s give 50 frames a second.
    EXPECT_FLOAT_EQ(stats.g_fpssingle(), static_cast<float>(51 / 1.02));
    const std::string first = stats.g_fps();
    EXPECT_EQ(first.back(), ' ');
    EXPECT_NE(first.find(" fps "), std::string::npos);
    // Within the next second the text stays.
    for (int i = 52; i <= 80; ++i)
        stats.updatestats(i * 0.02, 0.02);
    EXPECT_EQ(stats.g_fps(), first);
    EXPECT_NEAR(stats.g_time(), 80 * 0.02, 1e-9);
}

TEST(FrameStatsTest, RateHasTwoDecimals) {
    const std::string text = FormatFps(29.987);
    // The separator comes from the system locale, so the check also holds where a comma is used;
    // 29.987 rounds to 29.99.
    const QString sep = QLocale::system().decimalPoint();
    EXPECT_EQ(QString::fromStdString(text), QStringLiteral("29") + sep + QStringLiteral("99 fps "));
}

}  // namespace
}  // namespace kav::render
