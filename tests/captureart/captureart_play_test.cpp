// Plays a project with a live-capture area and a colourful art-text area in the player under a virtual
// X server. The capture input of the left area is not on this machine, so the capture controller shows
// its placeholder (the area's name in white on black); the right area's text takes its colours from the
// colourful background worker ("Colorful Color change"), which moves through the rainbow while it plays.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "player/model/arttext/art_text_element.h"
#include "player/model/capture/capture_video_element.h"
#include "testing/temp_program_folder.h"
#include "tests/demo_player_run.h"
#include "tests/demo_project_areas.h"

namespace {

constexpr int kShots = 10;
const QRect kCaptureArea(0, 0, 192, 96);
const QRect kArtArea(192, 0, 192, 96);
constexpr std::array<QRgb, 7> kRainbow{0xFF0000u, 0xF39700u, 0xFFFF00u, 0x00FF00u,
                                       0x00FFFFu, 0x0000FFu, 0xFF00FFu};

// The rainbow colour a pixel shows (within a few levels), or -1.
int RainbowIndex(QRgb p) {
    for (size_t i = 0; i < kRainbow.size(); ++i) {
        const QRgb c = kRainbow[i];
        if (std::abs(qRed(p) - qRed(c)) <= 8 && std::abs(qGreen(p) - qGreen(c)) <= 8 &&
            std::abs(qBlue(p) - qBlue(c)) <= 8)
            return static_cast<int>(i);
    }
    return -1;
}

void WriteProject(const std::filesystem::path& home) {
    kav::model::TMCaptureVideo capture;
    capture.FVideoInputindex = 0;
    capture.FVideoInputname = "No Such Camera";
    kav::model::TMArtText art;
    art.FTextString = "IIII";
    art.FText_Fontname = "DejaVu Sans";
    art.FText_Fontsize = 48;
    art.FGradient = true;
    art.FGradientEffection = 2;  // "Colorful Color change"
    art.FGradientbrushmode = 0;
    art.FGradientSpeed = 0;

    kav::testing::WriteDemoAreas(
        home, {{"{A3000000-0000-4000-8000-000000000001}", "{E3000000-0000-4000-8000-000000000001}",
                "videocard", kCaptureArea, capture},
               {"{A3000000-0000-4000-8000-000000000002}", "{E3000000-0000-4000-8000-000000000002}", "arttext",
                kArtArea, art}});
}

TEST(CaptureArtPlay, CaptureAreaShowsItsPlaceholderAndArtTextCyclesThroughTheRainbow) {
    if (kav::testing::DemoPlayerRun::Xvfb().isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    kav::testing::DemoPlayerRun demo;
    ASSERT_TRUE(demo.MakeHome());
    WriteProject(demo.Home());
    ASSERT_TRUE(demo.Play(kShots));

    bool placeholder = false;
    std::array<bool, 7> seen{};
    for (int i = 1; i <= kShots; ++i) {
        const QImage shot = demo.Shot(i);
        if (shot.size() != QSize(384, 192)) continue;
        int black = 0, white = 0;
        for (int y = kCaptureArea.top(); y <= kCaptureArea.bottom(); ++y) {
            for (int x = kCaptureArea.left(); x <= kCaptureArea.right(); ++x) {
                const QRgb p = shot.pixel(x, y) & 0xFFFFFFu;
                black += p == 0;
                white += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
            }
        }
        placeholder =
            placeholder || (black > kCaptureArea.width() * kCaptureArea.height() * 8 / 10 && white > 10);
        std::array<int, 7> count{};
        for (int y = kArtArea.top(); y <= kArtArea.bottom(); ++y)
            for (int x = kArtArea.left(); x <= kArtArea.right(); ++x)
                if (const int k = RainbowIndex(shot.pixel(x, y)); k >= 0) ++count[static_cast<size_t>(k)];
        for (size_t k = 0; k < count.size(); ++k)
            seen[k] = seen[k] || count[k] > 40;
    }
    EXPECT_TRUE(placeholder) << "no screenshot shows the capture area's placeholder";
    EXPECT_GE(std::count(seen.begin(), seen.end(), true), 2)
        << "the art text did not change its rainbow colour";
}

}  // namespace
