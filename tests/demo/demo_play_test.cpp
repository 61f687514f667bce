// Plays the bundled demo project in the player under a virtual X server and looks at the play
// window: the text and the picture are drawn, and the clock and the single-line text move.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/temp_program_folder.h"
#include "tests/demo_player_run.h"

namespace {

constexpr int kShots = 14;

bool IsTextYellow(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 170 && qBlue(p) < 100;
}

int CountIn(const QImage& image, const QRect& area, bool (*match)(QRgb)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool Near(QRgb p, QColor c, int tolerance) {
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

// The demo's areas: text across the top, a single line of running text under it, the picture bottom
// left, the clock bottom right.
const QRect kTextArea(0, 0, 384, 64);
const QRect kLineArea(0, 64, 384, 32);

bool IsLineRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120;
}
const QRect kClockArea(192, 96, 192, 96);

bool ShowsTheDemo(const QImage& shot) {
    return shot.size() == QSize(384, 192) && CountIn(shot, kTextArea, IsTextYellow) > 200 &&
           Near(shot.pixel(48, 144), QColor(255, 170, 0), 12) &&  // the picture's orange disc
           Near(shot.pixel(130, 140), QColor(0, 200, 120), 12);   // its green square
}

TEST(DemoPlay, ThePlayerPlaysTheDemoAndTheClockMoves) {
    if (kav::testing::DemoPlayerRun::Xvfb().isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::DemoPlayerRun demo;
    ASSERT_TRUE(demo.MakeHome());
    ASSERT_TRUE(demo.Play(kShots));

    // The configuration library built beside the player was loaded and started.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(demo.Home() / "Log"))
        log += kav::testing::ReadFileText(entry.path());
    EXPECT_NE(log.find("load internal QYCONFIGDLL ok"), std::string::npos) << log;

    std::vector<QImage> shots;
    for (int i = 1; i <= kShots; ++i)
        shots.push_back(demo.Shot(i));
    std::optional<int> first;
    for (int i = 0; i < kShots && !first; ++i) {
        if (ShowsTheDemo(shots[static_cast<size_t>(i)])) first = i;
    }
    ASSERT_TRUE(first.has_value()) << "no screenshot shows the demo's text and picture";
    const QImage clockFirst = shots[static_cast<size_t>(*first)].copy(kClockArea);
    bool moved = false;
    for (int i = *first + 2; i < kShots && !moved; ++i) {
        const QImage& later = shots[static_cast<size_t>(i)];
        moved = ShowsTheDemo(later) && later.copy(kClockArea) != clockFirst;
    }
    EXPECT_TRUE(moved) << "the clock area did not change over the following seconds";

    // The single line runs: its red text is drawn and is elsewhere a second later.
    bool runs = false;
    for (int i = *first; i + 1 < kShots && !runs; ++i) {
        const QImage a = shots[static_cast<size_t>(i)].copy(kLineArea);
        const QImage b = shots[static_cast<size_t>(i + 1)].copy(kLineArea);
        runs = CountIn(a, a.rect(), IsLineRed) > 50 && CountIn(b, b.rect(), IsLineRed) > 50 && a != b;
    }
    EXPECT_TRUE(runs) << "the single-line area did not show running text";
}

}  // namespace
