// Reading the root window of a virtual X server whose picture is known.
#include "common/x11grab/x11_screen_grabber.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/x11grab/tests/virtual_screen.h"

namespace kav::common {
namespace {

using testing_support::PatternPixel;
using testing_support::VirtualScreen;

TEST(RectInsideScreenTest, EdgesCount) {
    struct Case {
        GrabRect rect;
        bool inside;
    };
    // A rectangle may end exactly on the screen's edge: 310 + 10 = 320 passes, while 311 + 10 =
    // 321 and 231 + 10 = 241 are one too far. A negative start and an empty width are refused too.
    const Case cases[] = {
        {{0, 0, 320, 240}, true},  {{310, 230, 10, 10}, true}, {{311, 0, 10, 10}, false},
        {{0, 231, 10, 10}, false}, {{-1, 0, 10, 10}, false},   {{0, 0, 0, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectInsideScreen(c.rect, 320, 240), c.inside)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

// The parameter says whether the grabber is asked to use shared memory, so each test runs over
// both ways of reading.
class X11ScreenGrabberTest : public ::testing::TestWithParam<bool> {};

TEST_P(X11ScreenGrabberTest, ReadsTheRectangleAsBgra) {
    VirtualScreen screen(320, 240);
    if (!screen.ok()) GTEST_SKIP() << "Xvfb is not available";
    auto grabber = X11ScreenGrabber::Open(screen.display(), GetParam());
    ASSERT_NE(grabber, nullptr);
    EXPECT_EQ(grabber->screenWidth(), 320);
    EXPECT_EQ(grabber->screenHeight(), 240);

    // Uneven offsets and unequal sides make swapped axes, a wrong origin or a wrong row length
    // show up as wrong colours.
    const GrabRect rect{17, 9, 61, 33};
    std::vector<std::uint8_t> bgra(61 * 33 * 4);
    ASSERT_TRUE(grabber->Grab(rect, bgra));
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            // The expected colour is computed from screen coordinates, while the buffer is indexed
            // from the rectangle's own corner.
            const std::uint32_t c = PatternPixel(rect.x + x, rect.y + y);
            // The fourth byte of a pixel is not compared, because the picture gives it no value.
            const std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * rect.width + x) * 4];
            ASSERT_EQ(p[0], c & 0xFF) << x << "," << y;
            ASSERT_EQ(p[1], (c >> 8) & 0xFF) << x << "," << y;
            ASSERT_EQ(p[2], (c >> 16) & 0xFF) << x << "," << y;
        }
    }
    // A second read of another size reuses or regrows what the first one set up.
    std::vector<std::uint8_t> whole(320 * 240 * 4);
    ASSERT_TRUE(grabber->Grab({0, 0, 320, 240}, whole));
    // This is the red byte of the last pixel, at index 76799 * 4 + 2 = 307198 of 307200, so it is
    // right only if the read reached the end.
    EXPECT_EQ(whole[(239 * 320 + 319) * 4 + 2], (PatternPixel(319, 239) >> 16) & 0xFF);
}

TEST_P(X11ScreenGrabberTest, RectangleOutsideTheScreenLeavesTheBufferAlone) {
    VirtualScreen screen(320, 240);
    if (!screen.ok()) GTEST_SKIP() << "Xvfb is not available";
    auto grabber = X11ScreenGrabber::Open(screen.display(), GetParam());
    ASSERT_NE(grabber, nullptr);
    std::vector<std::uint8_t> bgra(40 * 40 * 4, 0x5A);
    // The rectangle starts inside but would end at 340 by 260. The buffer is filled with a marker
    // value beforehand, so a partial write would be seen.
    EXPECT_FALSE(grabber->Grab({300, 220, 40, 40}, bgra));
    EXPECT_EQ(bgra, std::vector<std::uint8_t>(40 * 40 * 4, 0x5A));
}

INSTANTIATE_TEST_SUITE_P(SharedAndPlain, X11ScreenGrabberTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The names replace the bare parameter index in the test output.
                             return info.param ? "SharedMemory" : "PlainRequests";
                         });

TEST(X11ScreenGrabberOpenTest, NoServerGivesNull) {
    EXPECT_EQ(X11ScreenGrabber::Open(":987654"), nullptr);
}

}  // namespace
}  // namespace kav::common
