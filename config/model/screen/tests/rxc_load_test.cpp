/*
 * Runs CheckRxcLoad and FitWidthToModules through tables of cases. The first judges a receiver
 * card's load by area, width, height, route and scan, and returns a code together with a message.
 * The second cuts a width down to whole modules within a limit that depends on the scan.
 */
#include "config/model/screen/rxc_load.h"

#include <gtest/gtest.h>

#include "config/model/screen/rxc_doors.h"

namespace kav::cfg {
namespace {

// Builds the smallest scan entry the check needs: an MPARA array whose single element holds the
// three values.
ScanJson ScanOf(int scan, int fold, int moduleType) {
    return {{"MPARA", ScanJson::array({{{"Scan", scan}, {"Fold_Num", fold}, {"ModuleType", moduleType}}})}};
}

constexpr const char* kArea = "Receiver card with more than the maximum load 128 * 1024 points!";
constexpr const char* kWide =
    "Receiver card with the width of the load, the refresh rate becomes low, the phone appears when shooting "
    "line.";
constexpr const char* kHigh = "Receiver card with a high height, may appear abnormal screen.";

TEST(RxcLoad, CheckRxcLoad) {
    struct Case {
        const char* what;
        int scan, fold, moduleType;
        std::uint32_t route, width, height;
        bool doors;
        int result;
        const char* message;
    };
    // The line count is scan times fold, so 16 x 2 gives 32 lines and 8 x 3 gives 24. Code 4
    // stands for the area: 600 x 300 = 180000 exceeds 131072. Code 2 stands for the width and 3
    // for the height, while the message depends on the route: kWide belongs to the side along it,
    // kHigh to the side across. That is why a tall load on a vertical route returns 3 with kWide.
    const Case cases[] = {
        {"area over 128 x 1024", 16, 1, 0, 1, 600, 300, false, 4, kArea},
        {"wide load, horizontal", 16, 1, 0, 1, 200, 100, false, 2, kWide},
        {"same load, vertical", 16, 1, 0, 2, 200, 100, false, 0, ""},
        {"single/double colour never warns", 16, 1, 2, 1, 600, 300, false, 0, ""},
        {"high load, horizontal", 16, 1, 0, 0, 100, 1100, false, 3, kHigh},
        {"32 lines allow 128", 16, 2, 0, 1, 150, 64, false, 2, kWide},
        {"24 lines allow 160", 8, 3, 0, 1, 160, 64, false, 0, ""},
        {"24 lines refuse 170", 8, 3, 0, 1, 170, 64, false, 2, kWide},
        {"tall load, vertical", 16, 1, 0, 3, 64, 200, false, 3, kWide},
        {"wide load, vertical", 16, 1, 0, 2, 1100, 100, false, 2, kHigh},
        {"doors split the load", 16, 1, 0, 1, 300, 64, true, 0, ""},
        {"other direction", 16, 1, 0, 4, 300, 64, false, 0, ""},
    };
    for (const auto& c : cases) {
        TRxc card;
        // Two doors of 150 make up the load width of 300. Undivided, 300 would be too wide here,
        // as 200 already is with the same scan.
        if (c.doors) {
            card.DoorNum = 2;
            SetRxcDoor(card, 0, 0, 150, 5);
            SetRxcDoor(card, 1, 6, 150, 11);
        }
        // Starting with text proves that an accepted load clears the message instead of leaving
        // the old one.
        std::string message = "stale";
        EXPECT_EQ(
            CheckRxcLoad(card, c.route, c.width, c.height, ScanOf(c.scan, c.fold, c.moduleType), message),
            c.result)
            << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

TEST(RxcLoad, FitWidthToModules) {
    struct Case {
        std::uint32_t width, module, scan, fitted;
    };
    // The results agree with a limit of 8192 / scan, rounded down to whole modules. For 1000, 48,
    // 32 the limit is 256, and five modules of 48 give 240. A width below one module, 63 against
    // 64, gives 0.
    const Case cases[] = {
        {1000, 64, 16, 512}, {300, 64, 16, 256}, {1000, 48, 32, 240}, {63, 64, 16, 0}, {8192, 32, 1, 8192}};
    for (const auto& c : cases)
        EXPECT_EQ(FitWidthToModules(c.width, c.module, c.scan), c.fitted) << c.width;
}

}  // namespace
}  // namespace kav::cfg
