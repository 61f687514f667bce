/*
 * Sends the demo project through the writer and then the renderer in a temporary folder, and
 * judges the frame by its size, its area list and its pixels. A second test feeds the renderer
 * files that must be refused.
 */
#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"
#include "tools/demo-frame/demo_project.h"
#include "tools/demo-frame/project_frame.h"

namespace kav::demo {
namespace {

// The project holds four areas, but the renderer does not register the single-line kind, so three
// are listed.
TEST(DemoFrame, DemoProjectRendersItsThreeAreas) {
    kav::testing::TempProgramFolder home;
    WriteDemoProject(home / "demo");
    auto result = RenderProjectFrame(home / "demo" / "demo.qy");
    ASSERT_EQ(result.frame.size(), QSize(384, 192));
    ASSERT_EQ(result.areas.size(), 3u);
    EXPECT_EQ(result.areas[0], "text Text area 0,0 384x64");
    // The picture's orange disc sits in the picture area; the clock and the text draw something light.
    QRgb disc = result.frame.pixel(48, 96 + 48);
    // The disc is filled with 255, 170, 0, which leaves room on each bound.
    EXPECT_GT(qRed(disc), 200);
    EXPECT_GT(qGreen(disc), 120);
    EXPECT_LT(qBlue(disc), 60);
    auto lightPixels = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(result.frame.pixel(x, y)) > 100 ? 1 : 0;
        return n;
    };
    EXPECT_GT(lightPixels(QRect(0, 0, 384, 64)), 100) << "the welcome text";
    EXPECT_GT(lightPixels(QRect(192, 96, 192, 96)), 50) << "the clock";
}

// Each file stops at a different check: parsing, version, empty screen list, and opening, since
// missing.qy is never written.
TEST(DemoFrame, UnusableFilesAreClearErrors) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "bad.qy", "{not json");
    kav::testing::WriteFileText(dir / "old.qy", "{\"ProgramVersion\":\"v 2.0\",\"Screen\":[]}");
    kav::testing::WriteFileText(dir / "empty.qy", "{\"ProgramVersion\":\"3.0\",\"Screen\":[]}");
    for (const char* name : {"bad.qy", "old.qy", "empty.qy", "missing.qy"}) {
        EXPECT_THROW(RenderProjectFrame(dir / name), std::runtime_error) << name;
    }
}

}  // namespace
}  // namespace kav::demo
