/*
 * Tests the desktop helpers with small tables of inputs, real files in a temporary folder and
 * fonts measured by Qt. Powering off goes through a recording object, so the test sees the command
 * without running it. Values that depend on the machine, such as text heights and the frame
 * period, are checked against bounds and not exact numbers.
 */
#include "player/foundation/settings/desktop_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "player/foundation/settings/display_caps.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

TEST(DesktopHelpers, InsetAndExceed) {
    // Each edge moves inwards by the inset: 10 + 3 = 13 on the left, 110 - 3 = 107 on the right.
    EXPECT_EQ(GetInsetWindowRect({10, 20, 110, 220}, 3), (WinRect{13, 23, 107, 217}));
    EXPECT_EQ(GetInsetWindowRect({10, 20, 110, 220}, 0), (WinRect{10, 20, 110, 220}));
    // Size alone is not enough: the window must also start at 0 in the direction in which it is
    // too large. The third row is 1200 high from top 0 and exceeds; the fourth has the same height
    // from top 5 and does not.
    const std::tuple<WinRect, bool> cases[] = {
        {{0, 0, 2000, 500}, true},                                 // left 0, wider than 1920
        {{10, 0, 2010, 500}, false},                               // left 10
        {{10, 0, 500, 1200}, true},                                // top 0, taller than 1080
        {{10, 5, 500, 1205}, false}, {{0, 0, 1920, 1080}, false},  // exactly the screen
    };
    for (const auto& [rect, exceeds] : cases) {
        EXPECT_EQ(WindowExceedsScreen(rect, 1920, 1080), exceeds) << rect.left << "," << rect.top;
    }
}

TEST(DesktopHelpers, NextFreeNameNumber) {
    struct Case {
        std::vector<std::string> names;
        std::string base;
        int number;
    };
    std::vector<std::string> all;
    // Takes every number from 1 to 9999, so the last case shows that 0 means no number is free.
    for (int i = 1; i <= 9999; ++i)
        all.push_back("Text" + std::to_string(i));
    // The lowest gap is wanted, not the highest number plus one: 1, 2 and 4 give 3. "xText2x"
    // contains the base but does not end in a digit, so 2 stays free.
    const Case cases[] = {
        {{}, "Text", 1},
        {{"Text1", "Text2", "Text4", "Picture1"}, "Text", 3},
        {{"Text12345"}, "Text", 1},  // collects 2345
        {{"Text2345", "Text1"}, "Text", 2},
        {{"Picture1", "Picture2"}, "Text", 1},  // names without the base do not count
        {{"Text", "MyText"}, "Text", 1},        // no trailing digits
        {{"Text1", "xText2x"}, "Text", 2},
        {all, "Text", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextFreeNameNumber(c.names, c.base), c.number) << c.names.size();
}

TEST(DesktopHelpers, IsFileLocked) {
    kav::testing::TempDir dir;
    EXPECT_FALSE(IsFileLocked(dir / "missing"));
    kav::testing::WriteFileText(dir / "f", "x");
    EXPECT_FALSE(IsFileLocked(dir / "f"));
    // An flock lock belongs to this open file description, so a second open within the same
    // process meets it too.
    int fd = ::open((dir / "f").c_str(), O_RDWR);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(IsFileLocked(dir / "f"));
    ::close(fd);
    EXPECT_FALSE(IsFileLocked(dir / "f"));
    EXPECT_TRUE(IsFileLocked(dir.path())) << "a folder cannot be opened for writing";
}

// Puts the program and its arguments into one flat list and answers with `result`, which a test
// sets to play a refused request.
class RecordedPowerOff final : public PowerOffRequest {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
        started.push_back(program);
        for (const auto& a : arguments)
            started.push_back(a);
        return result;
    }
    std::vector<std::string> started;
    bool result = true;
};

TEST(DesktopHelpers, ShutdownAsksTheSystemToPowerOff) {
    RecordedPowerOff request;
    EXPECT_TRUE(ShutdownComputer(request));
    EXPECT_EQ(request.started, (std::vector<std::string>{"systemctl", "poweroff"}));
    // A refused request must reach the caller as false.
    request.result = false;
    EXPECT_FALSE(ShutdownComputer(request));
}

TEST(DesktopHelpers, FontTextHeightGrowsWithTheFont) {
    // Pixel sizes, unlike point sizes, do not depend on the screen's resolution.
    QFont small("DejaVu Sans");
    small.setPixelSize(12);
    QFont large = small;
    large.setPixelSize(40);
    const int h12 = GetFontTextHeight(small, "Ag");
    const int h40 = GetFontTextHeight(large, "Ag");
    EXPECT_GE(h12, 12);
    EXPECT_GE(h40, 40);
    // The sizes differ by 40 / 12, about 3.3 times, so asking for more than double leaves room for
    // rounding and font metrics.
    EXPECT_GT(h40, h12 * 2);
}

TEST(DesktopHelpers, DisplayCapsComeFromThePrimaryScreen) {
    KavrinovaSettings s;
    ReadDisplayCaps(s);
    EXPECT_EQ(s.displayCaps.maxTextureWidth, kDeviceMaxTextureSize);
    EXPECT_EQ(s.displayCaps.maxTextureHeight, kDeviceMaxTextureSize);
    EXPECT_GT(s.displayCaps.framePeriodMs, 0);
    EXPECT_NE(s.displayCaps.displayFormat, 0);
}

}  // namespace
}  // namespace kav::foundation
