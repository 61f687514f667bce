/*
 * Checks which devices BuildDisplayList keeps, how it derives origins and totals, and that the
 * program-wide list is replaced on each enumeration. All devices are made up, so no real screen is
 * involved.
 */
#include "player/foundation/displays/display_list.h"

#include <gtest/gtest.h>

namespace kav::foundation {
namespace {

// Leaves y at 0; by default the device is attached and not primary.
DisplayDevice Device(const char* name, int x, int w, int h, int hz, bool primary = false,
                     bool attached = true) {
    DisplayDevice d;
    d.name = name;
    d.x = x;
    d.width = w;
    d.height = h;
    d.refreshRate = hz;
    d.primary = primary;
    d.attachedToDesktop = attached;
    return d;
}

// The secondary display starts at -1920, so minX follows it, while the width is the plain sum 1920
// + 1920 and the height comes from the taller second display.
TEST(DisplayList, SecondaryLeftOfPrimaryGivesTheTotals) {
    auto list =
        BuildDisplayList({Device("DP-1", 0, 1920, 1080, 60, true), Device("HDMI-1", -1920, 1920, 1200, 50)});
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].dmdevicename, "DP-1");
    EXPECT_TRUE(list.entries[0].dmPrimary);
    EXPECT_EQ(list.entries[1].dmx, -1920);
    EXPECT_EQ(list.entries[1].dmFrequency, 50);
    EXPECT_EQ(list.totals.count, 2);
    EXPECT_EQ(list.totals.minX, -1920);
    EXPECT_EQ(list.totals.minY, 0);
    EXPECT_EQ(list.totals.totalWidth, 3840);
    EXPECT_EQ(list.totals.maxHeight, 1200);
}

// B fails on its zero rate and C on being detached, although C has a valid rate. D therefore moves
// up to index 1, and only A and D count towards the width of 2944.
TEST(DisplayList, DetachedOrZeroRateDevicesAreNotListed) {
    auto list =
        BuildDisplayList({Device("A", 0, 1920, 1080, 60, true), Device("B", 1920, 1280, 720, 0),
                          Device("C", 3200, 800, 600, 60, false, false), Device("D", 1920, 1024, 768, 75)});
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].dmdevicename, "D");
    EXPECT_EQ(list.totals.totalWidth, 1920 + 1024);
    EXPECT_EQ(list.totals.minX, 0) << "the smallest x is never above 0";
}

TEST(DisplayList, OriginIsTheSignExtendedLow16Bits) {
    struct Case {
        int x;
        int expected;
    } cases[] = {{0, 0}, {1920, 1920}, {-1920, -1920}, {0xFFFF, -1}, {0x10000 + 100, 100}, {32767, 32767}};
    for (auto c : cases) {
        auto list = BuildDisplayList({Device("X", c.x, 10, 10, 60)});
        EXPECT_EQ(list.entries.at(0).dmx, c.expected) << c.x;
        EXPECT_EQ(list.entries.at(0).dmy, 0);
    }
}

// The second call passes one device and must leave one entry, which shows that entries are
// replaced and not appended.
TEST(DisplayList, ProgramWideListIsRebuiltByEachCall) {
    EXPECT_EQ(EnumActiveDisplays({Device("A", 0, 800, 600, 60, true), Device("B", 800, 800, 600, 60)}), 2);
    EXPECT_EQ(ActiveDisplays().totals.totalWidth, 1600);
    EXPECT_EQ(EnumActiveDisplays({Device("A", 0, 800, 600, 60, true)}), 1);
    EXPECT_EQ(ActiveDisplays().entries.size(), 1u);
}

}  // namespace
}  // namespace kav::foundation
